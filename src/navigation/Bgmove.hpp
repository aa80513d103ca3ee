#pragma once

// A button that changes the room: the HUD arrows `left_arw` / `right_arw` (toward the numbers
// the shown room gave them) and any button named with three characters and a room number
// ("go_3"). One press-release cycle at a time across every room button.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Math.hpp"

#include <optional>

namespace navigation {

// Class-wide state of every room button, one copy per running game.
struct BgmoveShared {
    int bgmove_enable = 0; // 0 idle, 1 pressed, 2 released and switching
    engine::Vec3 temp_bgscale;
};

class Bgmove : public engine::Component {
  public:
    static void describe(engine::Describe<Bgmove>& d);

    void start() override;
    void on_pointer_down() override;
    void on_pointer_up() override;
    void on_pointer_cancel() override;

    void clk_enab_fun();

    // The room this button leads to now, or nothing when it names none.
    [[nodiscard]] std::optional<int> target_room() const;

  private:
    [[nodiscard]] bool is_arrow() const;
    [[nodiscard]] bool in_number_lock() const;
    void change_room();

    // False when the name carries no room number: the button then does nothing.
    bool usable_ = false;
    // Takes back an accepted press without changing the room: the gate opens, the scale
    // comes back.
    void let_go();

    // This button holds the accepted press that the shared gate is waiting on.
    bool holds_press_ = false;
};

} // namespace navigation
