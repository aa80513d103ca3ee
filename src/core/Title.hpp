#pragma once

// The title screen: offers Play (a new game, after a warning when a game is in progress),
// Resume (when one is) and the instruction page. Its first frame runs after Global's, which
// has loaded the save by then. Its operations are bound to the title's buttons. Resuming a
// game that was left during its ending hands it to the final place, which plays the ending
// again (FinalPlace.hpp).

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"

namespace core {

class Global;

// Class-wide state of Title, one per running game.
struct TitleShared {
    engine::Handle<core::Global> Global;
    // The new-game warning has been shown, or is not needed: the next new-game press opens
    // the instruction page. Stays set once set.
    bool alert_display = false;
};

class Title : public engine::Component {
  public:
    static void describe(engine::Describe<Title>& d);

    void start() override;

    void play_fun();
    void resume_fun();
    void inst_fun();
    void alert_cancel_fun();
    void MouseDown();

  private:
    [[nodiscard]] TitleShared& state() const { return shared<TitleShared>(); }
    void offer_resume();
    void show_progress_bar();
    void park_games_popup();
    void enter_first_room();
};

} // namespace core
