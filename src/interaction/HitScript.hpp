#pragma once

// A hit target (node `board`N): where inventory items are used. A single target takes one
// item on the board itself; a multi target takes a run of consecutive numbers in its slots
// "panel/<number>". Drop areas are the "Finish"-tagged triggers set up here; the item
// (Inventory_Script) decides the drop and calls back into the small operations below.
// The look is rebuilt from the registry's hit_arr on the first frame. The final target
// (non-zero char_scale) plays the game's ending once it is complete.

#include "core/FinalPlace.hpp"
#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "engine/Tween.hpp"

#include <optional>
#include <vector>

namespace core {
class Global;
}

namespace interaction {

struct HitScriptShared {
    engine::Handle<core::Global> Global;
    float hit_move_disX = 0;
    float hit_move_disY = 0;
};

class HitScript : public engine::Component, public core::FinalPlace {
  public:
    enum class MyEnum { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

    static constexpr float kSlotHitSize = 0.05f;
    static constexpr float kEndingDelay = 2;

    // --- designer fields ---
    std::vector<int> hit_arr;
    int Hit_Type = 0;
    bool Panel_Active = false;
    float Animation_Time = 0;
    int Saw_Another_Hint = 0;
    float char_scale = 0;
    int Board_val = 0;
    int Hit_move_type = 0; // a MyEnum
    std::vector<engine::Handle<engine::Node>> hide_arr;
    std::vector<engine::Handle<engine::Node>> show_arr;
    // --- code fields ---
    engine::Tween scale_Sequence;

    static void describe(engine::Describe<HitScript>& d);

    void on_created() override;
    void start() override;

    void hide_show_fun(float anim_time);
    void hide_show();
    void object_mc_visible_fun(float time_cnt);
    void call_fun();
    void hit_obj_anim(engine::NodeRef hit_obj, MyEnum move_type);

    // The ending: stops the music and locks input now, game_complete_fun after 2 s (the
    // figure grows, the banner flies in), congrts_page 3 s later (the completion screen,
    // input open again).
    void play_ending();
    void game_complete_fun();
    void congrts_page();
    // The final target, complete in the registry.
    [[nodiscard]] bool ending_reached() override;
    void resume_ending() override { play_ending(); }

    // False (logged once) when the board number or the hit_arr entries are unusable: the
    // target then takes no drops.
    [[nodiscard]] bool usable();
    [[nodiscard]] bool is_multi() const { return hit_arr.size() > 1; }
    [[nodiscard]] int first() const { return hit_arr.front(); }
    [[nodiscard]] int last() const { return hit_arr.back(); }
    // Hit_move_type as a MyEnum; values outside the enumeration mean None.
    [[nodiscard]] MyEnum move_type() const;

    // The child `panel`, while it is there.
    [[nodiscard]] engine::NodeRef panel() const;
    [[nodiscard]] engine::NodeRef slot(int number) const; // "panel/<number>"
    [[nodiscard]] bool panel_animated() const;
    void play_panel();
    void destroy_panel_after(float seconds);

  private:
    [[nodiscard]] core::Global* global() const;
    [[nodiscard]] std::optional<int> board_number() const;
    [[nodiscard]] bool flag_set(int number) const;
    [[nodiscard]] bool complete() const;
    void restore_single();
    void restore_multi();
    void report_missing_slot(int entry) const;
    void complete_tail();
    void set_board_collider(bool enabled) const;

    std::optional<bool> usable_;
};

} // namespace interaction
