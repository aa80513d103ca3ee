#pragma once

// A door, drawer or curtain that opens with one tap and stays open: recorded in door_arr,
// saved, and shown open again at every start. It opens by its panel's animation, a slide of
// move_clip, a flip between panel and object (skew_effect), or simply by showing its opened
// look. A loop door (loop_skew_effect) flips back and forth on every tap and is never recorded.
//
// The door number is door_val, or else the digits after the node name's first four characters.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "engine/Math.hpp"
#include "engine/Tween.hpp"

#include <optional>
#include <vector>

namespace core {
class Global;
}

namespace interaction {

class Door_script : public engine::Component {
  public:
    // --- designer fields ---------------------------------------------------------------
    int door_val = 0;
    engine::Handle<engine::Node> move_clip; // none: the door node itself
    float moveX = 0;
    float moveY = 0;
    float Animation_Time = 0;
    bool skew_effect = false;
    bool loop_skew_effect = false;
    bool zooming = false; // lies in a close-up: taps count only while one is open
    int saw_another_hint = 0;
    int iobj_remove = 0;
    bool open_eff = true;
    std::vector<engine::Handle<engine::Node>> hide_arr;
    std::vector<engine::Handle<engine::Node>> show_arr;

    // --- code fields -------------------------------------------------------------------
    engine::Vec3 object_scale{1, 1, 1}; // recorded for the flips
    engine::Vec3 panel_scale{1, 1, 1};

    static void describe(engine::Describe<Door_script>& d);

    void start() override;
    [[nodiscard]] std::vector<engine::SceneProblem> lint_problems() const override;
    void on_pointer_down() override;

    // Shows the opened state: panel hidden, object, show_arr and move_clip shown, hide_arr
    // hidden.
    void hide_show_fun();

  private:
    [[nodiscard]] std::optional<int> door_number() const;
    [[nodiscard]] engine::NodeRef sliding_node() const;
    [[nodiscard]] bool slides() const { return moveX != 0 || moveY != 0; }
    void restore(bool open);
    void open(core::Global& global, int door);
    void flip_loop();
    void flip_open();
    void slide_open(core::Global& global);
    [[nodiscard]] engine::Tween squash(engine::NodeRef part, float duration);

    // The last flip of a loop door: kept after it ends, replaced by the next tap's flip.
    engine::Tween loop_flip_;
};

} // namespace interaction
