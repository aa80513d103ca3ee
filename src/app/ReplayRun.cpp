#include "app/ReplayRun.hpp"

#include "app/InventoryItemPath.hpp"
#include "app/Printable.hpp"
#include "backends/headless/Player.hpp"
#include "core/Global.hpp"
#include "engine/FocusRing.hpp"
#include "engine/Game.hpp"
#include "engine/Node.hpp"
#include "platform/SimulatedAdNetworks.hpp"
#include "platform/SimulatedAdScreen.hpp"
#include "puzzles/frame/PuzzleFrame.hpp"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// The bar's scroll takes half a second and takes no tap before 0.6 s.
constexpr float kScrollWait = 0.65f;
// More arrow taps than any bar has slots: the item never comes into the window.
constexpr int kMostScrollTaps = 105;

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

bool solve_puzzle(engine::Game& game, const ReplayStep& step, std::string& why) {
    engine::Node* node = game.find(step.path);
    if (!node) {
        why = "no node at \"" + step.path + "\"";
        return false;
    }
    if (!node->active_in_hierarchy()) {
        why = "\"" + step.path + "\" is not open";
        return false;
    }
    auto* puzzle = node->get_component_in_children<puzzles::PuzzleFrame>();
    if (!puzzle) {
        why = "\"" + step.path + "\" holds no puzzle";
        return false;
    }
    if (puzzle->win_now())
        return true;
    why = "the puzzle of \"" + step.path + "\" refused the win: its clue is not seen";
    return false;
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
    case ReplayStep::Kind::Drag:
        return point(step, game, player, why);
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
    case ReplayStep::Kind::Solve:
        return solve_puzzle(game, step, why);
    }
    return why.empty();
}

bool ReplayRun::point(const ReplayStep& step, engine::Game& game, headless::Player& player,
                      std::string& why) {
    const std::optional<engine::Vec2> from = aim(step.path, game, player, why);
    // A drawn path aims at each node on its own frame; a plain drag aims at its end now.
    const bool end_aimed_now = step.kind == ReplayStep::Kind::Drag && step.via.empty();
    const std::optional<engine::Vec2> to =
        from && end_aimed_now ? aim(step.target, game, player, why) : std::nullopt;
    const bool aimed = from && (!end_aimed_now || to);
    if (aimed || !why.empty())
        scroll_taps_ = 0;
    if (!aimed)
        return true; // why says what failed; empty, the step comes round after a scroll
    if (step.kind == ReplayStep::Kind::Tap)
        player.tap_at(*from);
    else if (step.via.empty())
        player.drag_between(*from, *to);
    else if (InventoryItemPath::item_of(step.target))
        why = "a drawn path cannot end on an item of the bar";
    else
        player.drag_through(*from, step.via, step.target);
    return true;
}

std::optional<engine::Vec2> ReplayRun::aim(const std::string& path, engine::Game& game,
                                           headless::Player& player, std::string& why) {
    const std::optional<int> item = InventoryItemPath::item_of(path);
    if (!item) {
        why = player.unreachable(path);
        return why.empty() ? player.aim(path) : std::nullopt;
    }
    if (*item == 0) {
        why = "\"" + path + "\" names no item number";
        return std::nullopt;
    }
    const InventoryItemPath::Where where = InventoryItemPath::find(game, *item);
    if (where.picture)
        return engine::FocusRing::centre_of(*where.picture);
    if (!where.scroll_arrow) {
        why = where.why;
        return std::nullopt;
    }
    if (++scroll_taps_ > kMostScrollTaps) {
        why = "item " + std::to_string(*item) + " never scrolled into the bar's window";
        scroll_taps_ = 0;
        return std::nullopt;
    }
    player.tap_at(engine::FocusRing::centre_of(*where.scroll_arrow));
    wait_frames_ = frames_for(kScrollWait);
    --next_;
    return std::nullopt;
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
