/*
 * Answers a press for help by solving the game from its present state and outlining where to tap
 * for the next step. give loads the study on first use, then either moves along the order it kept
 * or asks the solver for a new one. places_of turns the chosen step into nodes, and way_to finds
 * the nearest reachable one when the target is hidden. The solver works on nodes of the studied
 * scene, so these are matched to the running game's nodes before anything is outlined.
 */
#include "analysis/LiveHint.hpp"

#include "analysis/StudiedScene.hpp"
#include "core/Global.hpp"
#include "engine/FocusRing.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/scene/SceneProblem.hpp"
#include "navigation/Bgmove.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace analysis {

namespace {

// The shown room button that leads to room `number`; else any shown room button, since
// every room is reached through them.
engine::Node* button_to_room(int number, engine::Game& game) {
    // The first room button met is kept as the fallback, while an exact match returns at once
    // wherever it stands in the list.
    engine::Node* any = nullptr;
    for (engine::Node* node : game.focus_ring().tappable())
        if (const auto* button = node->get_component<navigation::Bgmove>()) {
            if (button->target_room() == number)
                return node;
            if (!any)
                any = node;
        }
    return any;
}

// The picture of `item` in the bar, when it is there.
engine::Node* item_in_bar(int item, engine::Game& game) {
    const core::Global* global = core::Global::find(game);
    if (!global || !global->Boxes)
        return nullptr;
    // A picture is found by the item's number as its name, "7" for item 7; a hidden one is passed
    // over and the next slot tried.
    for (const auto& slot : global->Boxes->children())
        if (engine::Node* picture = slot->find(std::to_string(item)))
            if (picture->active_in_hierarchy())
                return picture;
    return nullptr;
}

// "Bg12" gives 12. A name without the prefix, without digits or with anything after them, such as
// "Bg1a", gives 0, which way_to takes as no known room.
int room_number(std::string_view room) {
    constexpr std::string_view prefix = "Bg";
    if (room.substr(0, prefix.size()) != prefix)
        return 0;
    int number = 0;
    const char* end = room.data() + room.size();
    const auto [stop, error] = std::from_chars(room.data() + prefix.size(), end, number);
    return error == std::errc() && stop == end ? number : 0;
}

} // namespace

LiveHint::LiveHint(const engine::ClassRegistry& classes, std::filesystem::path scene_file)
    : classes_(classes), scene_file_(std::move(scene_file)) {}

// Defined here because deleting the held StudiedScene needs its full type, which the header only
// declares.
LiveHint::~LiveHint() = default;

// Loads at most once: success stays in scene_ and failure in unstudied_, so the warning is not
// repeated at each press.
bool LiveHint::study(engine::Game& game) {
    if (scene_)
        return true;
    if (unstudied_)
        return false;
    std::vector<engine::SceneProblem> problems;
    scene_ = StudiedScene::load(classes_, scene_file_, problems);
    unstudied_ = !scene_;
    if (unstudied_)
        game.log().warning("hint: " + scene_file_.string() + " cannot be studied: it has errors");
    return scene_ != nullptr;
}

void LiveHint::give(engine::Game& game) {
    if (!study(game))
        return;
    const SceneSolver& solver = scene_->solver();
    const core::Registry& r = core::Global::registry(game);
    const PlayState now = solver.from_save(r.progress());
    // current_zoom counts only while a close-up is open; otherwise 0 stands in, so a number left
    // there cannot make two equal views differ.
    const View view{r.current_bg, r.zoom ? r.current_zoom : 0, r.inner_open};
    // With an order of three steps, quick presses point at steps 0, 1 and 2. At the fourth, shown_
    // + 1 is 3, no longer below the size, so the order is solved afresh and starts at step 0.
    const bool again = game.time() < shown_until_ && hinted_ == now && hinted_view_ == view &&
                       shown_ + 1 < order_.size();
    if (again) {
        ++shown_;
    } else {
        const SolveResult result = solver.solve_preferring(now, here_first(game));
        hinted_ = now;
        hinted_view_ = view;
        order_ = result.order;
        shown_ = 0;
        // An order that does not reach the ending is dropped, so the check below returns before
        // anything is outlined.
        if (!result.finishable) {
            order_.clear();
            game.log().warning("hint: the game cannot be finished from here");
        }
    }
    if (order_.empty()) {
        shown_until_ = -1;
        return;
    }
    const Step& step = order_[shown_];
    game.log().info("hint: " + solver.describe(step));
    game.focus_ring().point_out(places_of(step, game), kSeconds);
    shown_until_ = game.time() + kSeconds;
}

SceneSolver::Preference LiveHint::here_first(engine::Game& game) const {
    const std::string here = "Bg" + std::to_string(core::Global::registry(game).current_bg);
    const SceneSolver& solver = scene_->solver();
    // The solver is captured by reference and lives as long as scene_; the room name is copied, as
    // it is local to this call. 0 marks the preferred steps and 1 the rest.
    return [&solver, here](const Step& step) {
        const engine::Node* subject = solver.subject(step);
        const std::string room = subject ? solver.facts().room_of(*subject) : std::string();
        return room.empty() || room == here ? 0 : 1;
    };
}

std::vector<engine::Node*> LiveHint::places_of(const Step& step, engine::Game& game) const {
    const SceneSolver& solver = scene_->solver();
    std::vector<engine::Node*> places;
    // Skips null nodes and repeats, so callers can pass lookups that found nothing.
    const auto add = [&places](engine::Node* node) {
        if (node && std::find(places.begin(), places.end(), node) == places.end())
            places.push_back(node);
    };
    if (step.kind == Step::Kind::Use)
        add(item_in_bar(step.item, game));
    if (step.kind == Step::Kind::ReadInner)
        add(item_in_bar(scene_->facts().containers()[step.index].item, game));
    const core::Registry& r = core::Global::registry(game);
    // step.index counts spots for these two kinds but containers for ReadInner, so the kind must
    // be tested before the index is used.
    const bool at_spot = (step.kind == Step::Kind::LookAt || step.kind == Step::Kind::Solve) &&
                         r.zoom && r.current_zoom == scene_->facts().spots()[step.index].number;
    // Already in the spot's close-up: the hint is where the player is.
    if (at_spot)
        return places;
    if (const engine::Node* subject = solver.subject(step))
        add(way_to(*subject, game));
    return places;
}

// For a target inside a closed close-up, the search starts again from the spot that opens it. If
// that spot is hidden too, say in room 3 while room 1 is shown, the result is the button to room
// 3, or the close button first if a close-up is open.
engine::Node* LiveHint::way_to(const engine::Node& studied, engine::Game& game) const {
    const SceneFacts& facts = scene_->facts();
    const core::Registry& r = core::Global::registry(game);
    engine::Node* node = live(&studied, game);
    if (node && node->active_in_hierarchy())
        return node;
    for (const Spot& spot : facts.spots()) {
        if (!spot.close_up || !studied.is_descendant_of(*spot.close_up))
            continue;
        // Inside the close-up open now: hidden by what the order opens before it.
        if (r.zoom && r.current_zoom == spot.number)
            return node;
        return way_to(*spot.node, game);
    }
    // Tested before the room, so an open view is closed first even when the target lies in another
    // room.
    if (r.zoom || r.inner_open)
        return game.find("zoom_container/zoom_close");
    const int room = room_number(facts.room_of(studied));
    if (room != 0 && room != r.current_bg)
        return button_to_room(room, game);
    // The spot of the close-up open now, or something its room shows later.
    return nullptr;
}

// The path below the root is what the studied tree and the running one share, so renaming or
// moving a node in play would break this match.
engine::Node* LiveHint::live(const engine::Node* studied, engine::Game& game) {
    return studied ? game.find(studied->path_below_root()) : nullptr;
}

} // namespace analysis
