#pragma once

// A room (`Bg`N). Each time it is shown it sets up the HUD arrows toward its neighbours and
// records that a game is in progress; the first time in a run it also marks its clues.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"

#include <string>

namespace core {
class Global;
}

namespace navigation {

// Class-wide state of every room, one copy per running game.
struct Bg_EnterShared {
    engine::Handle<core::Global> Global;
    engine::Handle<engine::Node> left_arw; // looked up again on every entry
    engine::Handle<engine::Node> right_arw;
    bool capture_missing_reported = false; // a scene without a capture is logged once
};

class Bg_Enter : public engine::Component {
  public:
    int left_bg_num = 0; // 0: no left arrow in this room
    int right_bg_num = 0;
    int left_bg_rot = 180; // degrees about the screen normal
    int right_bg_rot = 0;
    std::string seen_true;

    static void describe(engine::Describe<Bg_Enter>& d);

    void on_activated() override;
    void start() override;
    [[nodiscard]] std::vector<engine::SceneProblem> lint_problems() const override;
    void update() override;

  private:
    void set_up_arrow(core::Global& global, engine::Handle<engine::Node>& arrow, const char* path,
                      int target, int rotation);
    [[nodiscard]] core::Global* take_global();
    void ask_for_capture(core::Global& global);
};

} // namespace navigation
