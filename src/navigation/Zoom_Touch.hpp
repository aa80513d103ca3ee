#pragma once

// A spot in a room that opens its close-up `zoom`N inside Global's zoom_container, and the
// reveal of what the spot shows once the close-up's puzzle is solved. The last spot of the
// game (non-zero char_scale) also plays the ending.
//
// Puzzles call hide_show_fun on Global's Zoom_Touch when solved; it works on the spot whose
// close-up was opened last (current_zoom_mc), so any instance can serve.

#include "core/FinalPlace.hpp"
#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class Global;
}

namespace navigation {

// Class-wide state of every spot, one copy per running game.
struct Zoom_TouchShared {
    engine::Handle<engine::Node> current_zoom_mc;
    float zoombg_scaleX = 0; // Android: the close-up backdrop's x stretch, worked out once
};

class Zoom_Touch : public engine::Component, public core::FinalPlace {
  public:
    // --- designer fields ---------------------------------------------------------------
    std::string seen_true;
    std::string zoom_end_conditions;
    float char_scale = 0;
    float hide_show_time = 0;
    bool quick_object_show = false;
    std::vector<engine::Handle<engine::Node>> hide_arr;
    std::vector<engine::Handle<engine::Node>> show_arr;

    // --- code fields -------------------------------------------------------------------
    int zoom_num = 0; // N of `zoom`N, from the node name when 0
    bool solved_zoom = false;

    static void describe(engine::Describe<Zoom_Touch>& d);

    void start() override;
    [[nodiscard]] std::vector<engine::SceneProblem> lint_problems() const override;
    void on_pointer_enter() override;
    void on_pointer_exit() override;
    void on_pointer_click() override;

    // Tests the end conditions; sets solved_zoom and disables the collider when all hold.
    void condition_fun();
    // Closes the solved close-up of current_zoom_mc and starts its reveal.
    void hide_show_fun();
    // The reveal and the ending: delayed calls scheduled on the solved spot, acting on it.
    void hide_show_time_fun();
    void game_complete_fun();
    void congrts_page();

    // The last spot (non-zero char_scale) whose puzzle is solved.
    [[nodiscard]] bool ending_reached() override;
    void resume_ending() override;

    // The spot whose close-up was opened last, or null.
    [[nodiscard]] Zoom_Touch* current_spot() const;

  private:
    [[nodiscard]] bool take_zoom_num();
    // Why the spot has no usable number (its own, else its node name's), or nothing.
    [[nodiscard]] std::optional<std::string> zoom_num_problem(int& number) const;
    [[nodiscard]] bool condition_holds(core::Global& global, std::string_view condition,
                                       int position);
    void open_close_up(core::Global& global);
    void fit_backdrop(core::Global& global, engine::NodeRef backdrop);
    void close_after_solution(core::Global& global);
    void set_cursor(int entry);
    [[nodiscard]] engine::NodeRef zoom_child(core::Global& global, const std::string& name) const;
    [[nodiscard]] std::string where() const;

    // False when the node name carries no usable number: the spot then does nothing.
    bool usable_ = false;
};

} // namespace navigation
