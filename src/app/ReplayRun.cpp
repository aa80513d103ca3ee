#include "app/ReplayRun.hpp"

#include "app/Printable.hpp"
#include "backends/headless/Player.hpp"
#include "core/Global.hpp"
#include "engine/FocusRing.hpp"
#include "engine/Game.hpp"
#include "engine/Node.hpp"
#include "platform/SimulatedAdNetworks.hpp"
#include "platform/SimulatedAdScreen.hpp"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// Whole frames: the slack keeps 0.1 s at 60 fps at 6 frames.
int frames_for(float seconds) {
    return static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-3f));
}

bool expect(engine::Game& game, const ReplayStep& step, std::string& why) {
    const engine::Node* node = game.find(step.path);
    if (!node) {
        why = "no node at \"" + step.path + "\"";
        return false;
    }
    if (node->active_in_hierarchy() == step.active)
        return true;
    why = "expected \"" + step.path + "\" " + (step.active ? "active" : "inactive") + ", it is " +
          (step.active ? "inactive" : "active");
    return false;
}

// A simulated full-screen advertisement that closes itself (headless runs, replays in the
// window) covers the game.
bool advertisement_shown(engine::Game& game) {
    const platform::SimulatedAdScreen* screen = platform::simulated_ad_screen(game.services());
    return screen && screen->closes_itself() && screen->panel();
}

// Headless frames take far less than their time, so a wait ends once the saves handed over
// are written too, as they would be by then in a game played in real time.
void flush_saves(engine::Game& game) {
    if (game.root())
        if (auto* global = game.root()->get_component<core::Global>())
            global->flush_saves();
}

} // namespace

void ReplayRun::progress(engine::Game& game, headless::Player& player) {
    const bool quit = game.app().quit_requested();
    if (quit)
        wait_frames_ = 0;
    if (waiting_ && wait_frames_ == 0) {
        flush_saves(game);
        waiting_ = false;
    }
    // The player waits while an advertisement covers the game: nothing is begun, and a
    // wait does not count the frames.
    under_advertisement_ = !quit && advertisement_shown(game);
    if (under_advertisement_)
        return;
    while (state_ == State::Playing && player.idle() && wait_frames_ == 0) {
        if (next_ == steps_.size()) {
            state_ = State::Passed;
            return;
        }
        const ReplayStep& step = steps_[next_++];
        line_ = step.line;
        std::string why;
        if (quit)
            why = "the game has quit";
        else if (!begin(step, game, player, why) && why.empty())
            why = "the step could not be done";
        if (!why.empty())
            fail(why);
    }
}

void ReplayRun::fail(const std::string& why) {
    // The reason may quote a node path of the replay's: shown escaped and cut.
    constexpr std::size_t kLongestReason = 300;
    state_ = State::Failed;
    error_ = "line " + std::to_string(line_) + ": " + printable(why, kLongestReason);
}

// A pointer step aims only at nodes that are there and shown, or the player could not reach
// them.
bool ReplayRun::begin(const ReplayStep& step, engine::Game& game, headless::Player& player,
                      std::string& why) {
    switch (step.kind) {
    case ReplayStep::Kind::Tap:
        why = player.unreachable(step.path);
        if (why.empty())
            player.tap_at(*player.aim(step.path));
        break;
    case ReplayStep::Kind::Drag:
        why = player.unreachable(step.path);
        if (why.empty() && step.via.empty())
            why = player.unreachable(step.target);
        if (why.empty() && step.via.empty())
            player.drag_between(*player.aim(step.path), *player.aim(step.target));
        else if (why.empty())
            player.drag_through(*player.aim(step.path), step.via, step.target);
        break;
    case ReplayStep::Kind::Key:
        if (step.shifted)
            player.key_with_shift(step.key);
        else
            player.key(step.key);
        break;
    case ReplayStep::Kind::Focus:
        return focus(step, game, player, why);
    case ReplayStep::Kind::Wait:
        wait_frames_ = frames_for(step.seconds);
        waiting_ = true;
        break;
    case ReplayStep::Kind::Expect:
        return expect(game, step, why);
    }
    return why.empty();
}

bool ReplayRun::focus(const ReplayStep& step, engine::Game& game, headless::Player& player,
                      std::string& why) {
    const engine::Node* wanted = game.find(step.path);
    if (!wanted) {
        why = "no node at \"" + step.path + "\"";
        return false;
    }
    if (!wanted->collider() && wanted->active_in_hierarchy())
        wanted = game.raycast(engine::FocusRing::centre_of(*wanted));
    if (!wanted) {
        why = "nothing a tap reaches at \"" + step.path + "\"";
        return false;
    }
    const engine::Node* focused = game.focus_ring().focused();
    if (focused == wanted) {
        focus_passed_.clear();
        focus_presses_ = 0;
        return true;
    }
    // Back on a node already passed: the ring went all the way round.
    const bool went_round = focused && std::find(focus_passed_.begin(), focus_passed_.end(),
                                                 focused) != focus_passed_.end();
    if (went_round || (!focused && focus_presses_ > 0)) {
        why = "Tab never reaches \"" + step.path +
              "\" (places the ring went round: " + std::to_string(focus_passed_.size()) + ")";
        focus_passed_.clear();
        focus_presses_ = 0;
        return false;
    }
    if (focused)
        focus_passed_.push_back(focused);
    ++focus_presses_;
    player.key(engine::Key::Tab);
    --next_;
    return true;
}

} // namespace app
