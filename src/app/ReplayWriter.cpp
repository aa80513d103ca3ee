/*
 * Writes a solver's order of steps as replay text, including the walks between rooms. The exits of
 * the numbered rooms are read once, on construction. Each call of write then starts afresh and,
 * step by step, closes the view left open, walks to the step's room and adds the step's own lines.
 * No game runs here: the current room, the open view and the filled slots are what the lines
 * written so far should have led to, so a line that changes one of them needs the matching update.
 * The expect lines make the replay stop near the place where the game differs.
 */
#include "app/ReplayWriter.hpp"

#include "app/InventoryItemPath.hpp"
#include "app/PuzzleMoves.hpp"
#include "app/ShortestMoves.hpp"
#include "core/DesignerText.hpp"
#include "engine/Node.hpp"
#include "navigation/Bg_Enter.hpp"
#include "navigation/Bgmove.hpp"
#include "puzzles/frame/PuzzleFrame.hpp"

namespace app {

namespace {

using analysis::Step;

constexpr std::size_t kRoomPrefix = 2; // "Bg"
// A new game and a resumed one both begin in Bg1, as the title shows it.
constexpr int kFirstRoom = 1;
// Both forms have a prefix of three characters, so one length serves them.
constexpr std::size_t kRoomButtonPrefix = 3; // "btn4", "go_3"

std::optional<int> room_number(const std::string& name) {
    return core::DesignerText::number_after(name, kRoomPrefix);
}

// Shown once its room is: nothing between them is hidden.
bool shown_with_room(const engine::Node& node, const engine::Node& room) {
    // The walk stops below the room, whose own flag is not asked: a room that is off at the moment
    // still counts its buttons.
    for (const engine::Node* n = &node; n && n != &room; n = n->parent())
        if (!n->active_self())
            return false;
    return true;
}

} // namespace

ReplayWriter::ReplayWriter(const analysis::SceneSolver& solver)
    : solver_(solver), facts_(solver.facts()) {
    read_rooms();
}

void ReplayWriter::read_rooms() {
    for (const analysis::Room& room : facts_.rooms()) {
        // A room whose name gives no number gets no exits of its own.
        const std::optional<int> number = room_number(room.node->name());
        if (!number)
            continue;
        std::vector<Exit>& exits = exits_[*number];
        // A neighbour number of 0 adds no exit on that side.
        if (const auto* enter = room.node->get_component<navigation::Bg_Enter>()) {
            if (enter->left_bg_num != 0)
                exits.push_back({enter->left_bg_num, "inventory/left_arw"});
            if (enter->right_bg_num != 0)
                exits.push_back({enter->right_bg_num, "inventory/right_arw"});
        }
        read_room_buttons(*room.node, *number, *room.node);
    }
}

void ReplayWriter::read_room_buttons(const engine::Node& room, int number,
                                     const engine::Node& node) {
    // The search goes on below hidden nodes too; each button found is checked on its own against
    // the whole chain up to the room.
    for (const auto& child : node.children()) {
        if (child->get_component<navigation::Bgmove>() && shown_with_room(*child, room))
            if (const auto to = core::DesignerText::number_after(child->name(), kRoomButtonPrefix))
                exits_[number].push_back({*to, child->path_below_root()});
        read_room_buttons(room, number, *child);
    }
}

// The wait is passed as text, so it stands in the replay exactly as written here.
void ReplayWriter::tap(const engine::Node& node, const char* wait) {
    line("tap " + node.path_below_root());
    line(std::string("wait ") + wait);
}

void ReplayWriter::expect(const std::string& path, bool active) {
    line("expect " + path + (active ? " active" : " inactive"));
}

std::optional<std::string> ReplayWriter::write(const analysis::PlayState& start,
                                               const std::vector<Step>& order, std::string& error) {
    // Must come first: it drops what an earlier call left and sets the room the walks start from.
    begin_game(start);
    for (const Step& s : order) {
        line("");
        line("# " + solver_.describe(s));
        // Closed before the walk, so that the room's buttons are tapped with no view open.
        close_view();
        const engine::Node* subject = solver_.subject(s);
        const std::string room = subject ? facts_.room_of(*subject) : std::string();
        // A step whose room gives no number is played from the current room. A room that cannot be
        // reached ends the writing, with go_to's reason in `error`.
        if (const std::optional<int> number = room_number(room); number && !go_to(*number, error))
            return std::nullopt;
        step(s);
    }
    line("");
    line("# The ending plays, then the completion screen shows.");
    line("wait 6.0");
    std::string text;
    for (const std::string& l : lines_)
        text += l + "\n";
    return text;
}

void ReplayWriter::begin_game(const analysis::PlayState& start) {
    lines_.clear();
    shortcuts_.clear();
    open_view_.clear();
    filled_.clear();
    // Slots already hit in the starting state are marked as filled, each as a pair of target index
    // and entry, so that use() passes over them when the game is resumed.
    for (std::size_t t = 0; t < facts_.targets().size(); ++t)
        for (const int entry : facts_.targets()[t].entries)
            if (start.has({analysis::FlagKind::Hit, entry}))
                filled_.insert({t, entry});
    room_ = kFirstRoom;
    if (start == solver_.fresh_start()) {
        line("# The solver's order of steps, played from the title (a new game) to the ending.");
        line("wait 0.2");
        line("tap Title/Play_Page/Play");
        line("wait 0.3");
        line("tap Title/inst/Start");
    } else {
        line("# The solver's order of steps from the saved game, resumed, to the ending.");
        line("wait 0.2");
        line("tap Title/Play_Page/Resume");
    }
    line("wait 0.5");
    expect("Bg" + std::to_string(room_), true);
}

bool ReplayWriter::go_to(int room, std::string& error) {
    if (room == room_)
        return true;
    // The fewest taps; a move is the exit's place in its room's list.
    const auto exits_of = [&](int at) {
        // Moves are list positions, not room numbers, so two exits to the same room stay apart. A
        // room without an entry gives no moves, and the search goes no further from it.
        std::vector<std::pair<int, int>> next;
        if (const auto found = exits_.find(at); found != exits_.end())
            for (std::size_t i = 0; i < found->second.size(); ++i)
                next.emplace_back(static_cast<int>(i), found->second[i].room);
        return next;
    };
    // Rooms are few; the bound only stops a search that could not end otherwise.
    constexpr std::size_t kMostRooms = 10000;
    const auto route = shortest_moves(
        room_, exits_of, [room](int at) { return at == room; }, kMostRooms);
    if (!route) {
        error = "no room button leads from Bg" + std::to_string(room_) + " to Bg" +
                std::to_string(room);
        return false;
    }
    // A position means something only in the list of the room it was taken from, so `at` follows
    // the route. From room 1, the moves 1 and 0 tap the second exit of room 1, then the first exit
    // of the room that leads to.
    for (int at = room_; const int i : *route) {
        const Exit& exit = exits_.at(at)[static_cast<std::size_t>(i)];
        line("tap " + exit.button);
        line("wait 0.5");
        expect("Bg" + std::to_string(exit.room), true);
        at = exit.room;
    }
    room_ = room;
    return true;
}

void ReplayWriter::close_view() {
    if (open_view_.empty())
        return;
    // The closing button belongs to the container, so one path serves whichever view is open.
    line("tap " + facts_.zoom_container()->path_below_root() + "/zoom_close");
    line("wait 0.5");
    expect(open_view_, false);
    open_view_.clear();
}

void ReplayWriter::step(const Step& s) {
    switch (s.kind) {
    case Step::Kind::EnterRoom:
        break; // entering is the walk there
    case Step::Kind::LookAt: {
        const analysis::Spot& spot = facts_.spots()[s.index];
        open_spot(spot);
        // Remembered so that the next step closes it first. Solve leaves this unset, since its
        // close-up closes by itself and a further tap on the button would be wrong.
        if (spot.close_up)
            open_view_ = spot.close_up->path_below_root();
        break;
    }
    case Step::Kind::Solve:
        solve(facts_.spots()[s.index]);
        break;
    case Step::Kind::Take:
        tap(*facts_.collectables()[s.index].node, "1.2");
        break;
    case Step::Kind::OpenDoor:
        tap(*facts_.doors()[s.index].node, "1.0");
        break;
    case Step::Kind::Use:
        use(s);
        break;
    case Step::Kind::ReadInner: {
        const analysis::Container& container = facts_.containers()[s.index];
        line("tap " + InventoryItemPath::of(container.item));
        line("wait 0.5");
        // Without an inner view there is nothing to check, and nothing for the next step to close.
        if (container.inner) {
            open_view_ = container.inner->path_below_root();
            expect(open_view_, true);
        }
        break;
    }
    }
}

// A spot without its close-up (the scene's fault, which the solve command names) is only
// tapped, as a player would find it.
void ReplayWriter::open_spot(const analysis::Spot& spot) {
    tap(*spot.node, "0.6");
    if (spot.close_up)
        expect(spot.close_up->path_below_root(), true);
}

void ReplayWriter::solve(const analysis::Spot& spot) {
    open_spot(spot);
    if (!spot.close_up)
        return;
    const auto* puzzle = spot.close_up->get_component_in_children<puzzles::PuzzleFrame>();
    // Nothing comes back both for a close-up without a puzzle and for a puzzle whose moves are not
    // known; both take the shortcut line below.
    const std::optional<std::vector<std::string>> moves =
        puzzle ? PuzzleMoves::of(*puzzle) : std::nullopt;
    if (moves) {
        lines_.insert(lines_.end(), moves->begin(), moves->end());
    } else {
        line("solve " + spot.close_up->path_below_root());
        // Kept apart from the lines, so the puzzles that were not played move by move can be told
        // from the others.
        shortcuts_.insert(spot.puzzle);
    }
    // The close-up closes on its own, then shows what it hid (an item makes its entrance).
    line("wait 2.0");
    // This checks the moves as well: a puzzle they did not solve leaves its close-up open, and the
    // replay fails here.
    expect(spot.close_up->path_below_root(), false);
    line("wait 3.0");
}

void ReplayWriter::use(const Step& s) {
    const analysis::Target& target = facts_.targets()[s.index];
    const engine::Node* drop = target.node;
    const auto slot = [&](int entry) {
        const engine::Node* found = target.node->find("panel/" + std::to_string(entry));
        // A target without a node for that entry takes the drop itself.
        return found ? found : target.node;
    };
    if (target.kind == analysis::Target::Kind::OwnSlot) {
        // The item's number is also its entry: item 7 goes to "panel/7".
        drop = slot(s.item);
    } else if (target.kind == analysis::Target::Kind::AnySlot) {
        // insert reports true only for a new pair, so one call both tests a slot and marks it.
        // With entries 4, 5 and 6 and 4 already filled, the first use drops on 5 and the next on
        // 6. When all are filled, the drop stays on the target itself.
        for (const int entry : target.entries)
            if (filled_.insert({s.index, entry}).second) {
                drop = slot(entry);
                break;
            }
    }
    // The item is named by its number, not by a place in the bar, because its slot is looked up
    // when the replay is played.
    line("drag " + InventoryItemPath::of(s.item) + " " + drop->path_below_root());
    line("wait 1.5");
}

} // namespace app
