/*
 * Searches for an order of steps that ends the game from a given state and explains what is in the
 * way when it finds none. Situation derives from one state what is shown, open and reachable and
 * lists the steps on offer; play turns a state and a step into the next state. Search commits to
 * the first step that loses nothing and branches only when each step on offer costs something. A
 * best case, in which nothing is lost, tells whether an ending is still possible, and Explainer
 * traces a missed ending back to its causes. Nodes are addressed by the indexes the SceneSolver
 * constructor builds.
 */
#include "analysis/SceneSolver.hpp"

#include "core/save/SaveData.hpp"
#include "engine/Node.hpp"

#include <algorithm>
#include <functional>
#include <set>
#include <unordered_set>

namespace analysis {

namespace {

Flag flag(FlagKind kind, int number) {
    return {kind, number};
}

// True for an empty list, so a removal rule without conditions fires at once.
bool all_set(const PlayState& state, const std::vector<Flag>& flags) {
    return std::all_of(flags.begin(), flags.end(), [&](const Flag& f) { return state.has(f); });
}

// True for an empty list as well, so a room or view without clues is never offered for its clues.
bool all_seen(const PlayState& state, const std::vector<int>& clues) {
    return std::all_of(clues.begin(), clues.end(),
                       [&](int c) { return state.has(flag(FlagKind::Seen, c)); });
}

// A spot with no end conditions stays open: without the test for an empty list, all_set would
// report it closed from the start. One unparsable condition also keeps it open for good.
bool end_conditions_hold(const Spot& spot, const PlayState& state) {
    return !spot.end_conditions_never_hold && !spot.end_conditions.empty() &&
           all_set(state, spot.end_conditions);
}

std::string list_of(const std::vector<int>& numbers) {
    std::string out;
    for (const int n : numbers)
        out += (out.empty() ? "" : ", ") + std::to_string(n);
    return out;
}

std::string name_of(const engine::Node* node) {
    return node ? node->name() : std::string("?");
}

} // namespace

// What one state lets the player reach. `optimistic` plays as if nothing were ever lost:
// hidden nodes stay shown and spots stay open whatever their end conditions, which tells what
// the scene could give at best.
class Situation {
  public:
    // What a best case keeps of the state it starts from: the nodes hidden and the spots
    // closed by then stay so, whatever comes after.
    struct Baseline {
        // By node index, as in SceneSolver::nodes_.
        std::vector<bool> shown;
        // By spot index.
        std::vector<bool> closed;
    };

    // Passing a baseline is what turns the optimistic mode on. The solver and the state are held
    // by reference and answers are cached, so both must outlive the object and the state must not
    // change meanwhile; a new state needs a new Situation.
    Situation(const SceneSolver& solver, const PlayState& state,
              const Baseline* best_case = nullptr)
        : s_(solver), facts_(solver.facts_), state_(state), optimistic_(best_case != nullptr),
          shown_(best_case ? best_case->shown : solver.initially_shown_),
          closed_(best_case ? best_case->closed : std::vector<bool>()),
          reach_(solver.nodes_.size(), -1), open_(facts_.spots().size(), -1) {
        // Reveals are replayed in a fixed order (spots, doors, targets) and not in the order of
        // play, so what is shown depends on the state alone. A later group wins: a node hidden by
        // a solved spot and shown by an open door ends up shown.
        for (std::size_t i = 0; i < facts_.spots().size(); ++i)
            if (state.has(flag(FlagKind::Code, facts_.spots()[i].number)))
                apply(facts_.spots()[i].reveal);
        for (std::size_t i = 0; i < facts_.doors().size(); ++i)
            if (door_open(i))
                apply(facts_.doors()[i].reveal);
        for (const Target& target : facts_.targets())
            if (complete(target))
                apply(target.reveal);
        // This comes last so that no reveal brings a taken object back. A best case skips it,
        // which leaves nodes beneath a taken object within reach; the object itself is not offered
        // again, because available tests its Obj flag.
        for (const Collectable& c : facts_.collectables())
            if (!optimistic_ && state.has(flag(FlagKind::Obj, c.item)))
                set_shown(c.node, false); // taken objects are destroyed
    }

    [[nodiscard]] const std::vector<bool>& shown() const { return shown_; }

    // This state as the starting point of a best case.
    [[nodiscard]] Baseline baseline() const {
        // The shown flags are taken after the reveals of this state were applied, so what it has
        // hidden is part of the baseline.
        Baseline b{shown_, std::vector<bool>(facts_.spots().size())};
        for (std::size_t i = 0; i < facts_.spots().size(); ++i)
            b.closed[i] = end_conditions_hold(facts_.spots()[i], state_);
        return b;
    }

    // Looping doors are looked up by their index in doors(), the others by their number in the
    // Door flags. A loops_open that is too short counts as closed.
    [[nodiscard]] bool door_open(std::size_t d) const {
        const Door& door = facts_.doors()[d];
        return door.loops ? d < state_.loops_open.size() && state_.loops_open[d]
                          : state_.has(flag(FlagKind::Door, door.number));
    }

    // One test serves all kinds, since each target lists in its entries the Hit flags it needs.
    // For key_hit2 that is flag 50 alone.
    [[nodiscard]] bool complete(const Target& target) const {
        return std::all_of(target.entries.begin(), target.entries.end(),
                           [&](int e) { return state_.has(flag(FlagKind::Hit, e)); });
    }

    // Whether the target would take `item` now (slot targets: into a free slot).
    [[nodiscard]] bool accepts(const Target& target, int item) const {
        const auto has_entry = [&](int e) {
            return std::find(target.entries.begin(), target.entries.end(), e) !=
                   target.entries.end();
        };
        switch (target.kind) {
        case Target::Kind::Single:
            return item == target.item && !state_.has(flag(FlagKind::Hit, item));
        case Target::Kind::OwnSlot:
            return has_entry(item) && !state_.has(flag(FlagKind::Hit, item));
        case Target::Kind::AnySlot:
            // The item's own Hit flag is not tested here, because an item may have gone into
            // another slot. With entries 20 to 22 and flag 20 set, item 20 is still taken, while
            // an OwnSlot target would refuse it.
            return has_entry(item) && !complete(target);
        case Target::Kind::KeyHole:
            // The item number and the Hit flag can differ for a key hole (item 6, flag 50), so
            // completeness is what tells whether it is still free.
            return item == target.item && !complete(target);
        }
        return false;
    }

    bool reachable(const engine::Node* node) { return reachable(s_.index_of(node)); }

    bool reachable(int n) {
        // index_of gives -1 for a null or unknown node, which therefore counts as out of reach.
        if (n < 0)
            return false;
        // A negative entry means not worked out yet; 0 and 1 are cached answers.
        if (reach_[static_cast<std::size_t>(n)] >= 0)
            return reach_[static_cast<std::size_t>(n)] == 1;
        reach_[static_cast<std::size_t>(n)] = 0; // a loop through close-ups reaches nothing
        const bool result = reachable_uncached(n);
        reach_[static_cast<std::size_t>(n)] = result ? 1 : 0;
        return result;
    }

    // reachable and openable call each other: a spot needs its node within reach, and a node
    // inside a close-up needs a spot that opens it.
    bool openable(std::size_t spot_index) {
        if (open_[spot_index] >= 0)
            return open_[spot_index] == 1;
        // Set before the recursion for the same reason as in reachable: a spot that can only be
        // reached through its own close-up must find itself closed instead of recursing without
        // end.
        open_[spot_index] = 0;
        const Spot& spot = facts_.spots()[spot_index];
        // A solved spot does not open again, so clues left unread in its close-up are out of reach
        // from then on. In a best case only spots already closed in the baseline are refused,
        // whatever conditions have come to hold since.
        const bool result =
            spot.close_up && reachable(spot.node) &&
            !state_.has(flag(FlagKind::Code, spot.number)) &&
            (optimistic_ ? !closed_[spot_index] : !end_conditions_hold(spot, state_));
        open_[spot_index] = result ? 1 : 0;
        return result;
    }

    // Whether the spot still has something to give: its puzzle or a clue not yet seen.
    [[nodiscard]] bool spot_matters(const Spot& spot) const {
        // Once solved, a spot counts as finished even with clues unread, in line with openable.
        return !state_.has(flag(FlagKind::Code, spot.number)) &&
               (!spot.puzzle.empty() || !all_seen(state_, spot.clues));
    }

    // Lists the steps that would change the state and that `allowed` lets through. The order is
    // fixed: rooms, spots, collectables, doors, targets, containers. Search takes the first step
    // without a cost, so this order shapes the solution unless a preference sorts the steps again.
    std::vector<Step> available(const std::function<bool(const Step&)>& allowed) {
        std::vector<Step> steps;
        auto offer = [&](Step step) {
            if (allowed(step))
                steps.push_back(step);
        };
        // Rooms are not tested for reachability: each can be entered at any time, and doing so is
        // a step only while it has an unseen clue.
        for (std::size_t i = 0; i < facts_.rooms().size(); ++i)
            if (!all_seen(state_, facts_.rooms()[i].clues))
                offer({Step::Kind::EnterRoom, i});
        for (std::size_t i = 0; i < facts_.spots().size(); ++i) {
            const Spot& spot = facts_.spots()[i];
            if (!openable(i))
                continue;
            if (!all_seen(state_, spot.clues))
                offer({Step::Kind::LookAt, i});
            // The clue a puzzle needs is the Seen flag with the spot's own number. If the close-up
            // shows that clue itself, LookAt is offered first and Solve follows from the next
            // state.
            if (!spot.puzzle.empty() &&
                (!spot.needs_clue || state_.has(flag(FlagKind::Seen, spot.number))))
                offer({Step::Kind::Solve, i});
        }
        for (std::size_t i = 0; i < facts_.collectables().size(); ++i) {
            const Collectable& c = facts_.collectables()[i];
            if (!state_.has(flag(FlagKind::Obj, c.item)) && reachable(c.node))
                offer({Step::Kind::Take, i});
        }
        // Open doors are not offered, so a looping door is opened once and never flipped shut
        // again.
        for (std::size_t i = 0; i < facts_.doors().size(); ++i)
            if (!door_open(i) && reachable(facts_.doors()[i].node))
                offer({Step::Kind::OpenDoor, i});
        std::vector<int> held = state_.items;
        // unique needs equal items side by side, which the sorted list guarantees. Two copies of
        // item 6 thus give one Use step for each target and not two equal ones.
        held.erase(std::unique(held.begin(), held.end()), held.end());
        for (std::size_t i = 0; i < facts_.targets().size(); ++i) {
            const Target& target = facts_.targets()[i];
            if (complete(target) || !reachable(target.node))
                continue;
            for (const int item : held)
                if (accepts(target, item))
                    offer({Step::Kind::Use, i, item});
        }
        for (std::size_t i = 0; i < facts_.containers().size(); ++i) {
            const Container& c = facts_.containers()[i];
            // Reading an inner view needs the item in hand and does not use it up.
            if (c.inner && state_.holds(c.item) && !all_seen(state_, c.clues))
                offer({Step::Kind::ReadInner, i});
        }
        return steps;
    }

  private:
    bool reachable_uncached(int n) {
        const engine::Node* node = s_.nodes_[static_cast<std::size_t>(n)];
        // The climb ends at the tree's root, a room or the zoom container. Their own shown flag is
        // not consulted, so a room that starts inactive still counts as within reach.
        if (s_.parents_[static_cast<std::size_t>(n)] < 0 || s_.room_[static_cast<std::size_t>(n)] ||
            node == facts_.zoom_container())
            return true;
        // A close-up or inner view is decided by its spot or its item alone. These tests must come
        // before the shown test, or a view that starts inactive would never be reached.
        if (const int spot = s_.view_spot_[static_cast<std::size_t>(n)]; spot >= 0)
            return openable(static_cast<std::size_t>(spot));
        if (const int container = s_.view_container_[static_cast<std::size_t>(n)]; container >= 0)
            return state_.holds(facts_.containers()[static_cast<std::size_t>(container)].item);
        // One hidden node cuts off everything below it, because the recursion from its descendants
        // passes through here.
        if (!shown_[static_cast<std::size_t>(n)])
            return false;
        return reachable(s_.parents_[static_cast<std::size_t>(n)]);
    }

    void set_shown(const engine::Node* node, bool shown) {
        const int n = s_.index_of(node);
        // Nodes that the solver has not indexed are ignored.
        if (n >= 0)
            shown_[static_cast<std::size_t>(n)] = shown;
    }

    void apply(const Reveal& reveal) {
        // Hiding comes before showing, so a node on both lists ends up shown. A best case never
        // hides anything.
        if (!optimistic_)
            for (const engine::Node* node : reveal.hidden)
                set_shown(node, false);
        for (const engine::Node* node : reveal.shown)
            set_shown(node, true);
    }

    // The references are what ties this object to the lifetime of the solver and the state.
    const SceneSolver& s_;
    const SceneFacts& facts_;
    const PlayState& state_;
    bool optimistic_;
    std::vector<bool> shown_;
    // Filled for a best case only; openable reads it in no other mode.
    std::vector<bool> closed_;
    std::vector<signed char> reach_;
    std::vector<signed char> open_;
};

namespace {

// Plays one step; `lost` collects the items it took from the player other than by using them.
PlayState play(const SceneFacts& facts, const PlayState& before, const Step& step, bool optimistic,
               std::vector<int>* lost = nullptr) {
    // Does not check whether the step is possible; callers pass steps that Situation::available
    // has offered.
    PlayState after = before;
    const auto seen = [&](int clue) {
        // Clue 0 means that nothing is set.
        if (clue != 0)
            after.set(flag(FlagKind::Seen, clue));
    };
    const auto take_away = [&](int item) {
        // Only an item that was really held is recorded as lost, and a best case keeps everything.
        // Item 0 means none.
        if (item != 0 && !optimistic && after.remove_item(item) && lost)
            lost->push_back(item);
    };
    const auto removal = [&](const RemovalRule& rule) {
        // The conditions are tested on `after`, so they can be met by the very step being played.
        // Each caller must therefore set its own flag before calling this.
        if (!rule.items.empty() && !rule.never_holds && all_set(after, rule.conditions))
            for (const int item : rule.items)
                take_away(item);
    };
    switch (step.kind) {
    case Step::Kind::EnterRoom:
        for (const int clue : facts.rooms()[step.index].clues)
            seen(clue);
        break;
    case Step::Kind::LookAt:
        for (const int clue : facts.spots()[step.index].clues)
            seen(clue);
        break;
    case Step::Kind::Solve: {
        const Spot& spot = facts.spots()[step.index];
        // Recording the solution first lets the spot's removal rule depend on its own code flag.
        after.set(flag(FlagKind::Code, spot.number));
        seen(spot.clue_set_on_solve);
        removal(spot.removal);
        after.ended = after.ended || spot.last;
        break;
    }
    case Step::Kind::Take: {
        const Collectable& c = facts.collectables()[step.index];
        after.set(flag(FlagKind::Obj, c.item));
        // The item joins the held ones before the rule runs, so the rule can take away even the
        // item just picked up.
        after.add_item(c.item);
        removal(c.removal);
        break;
    }
    case Step::Kind::OpenDoor: {
        const Door& door = facts.doors()[step.index];
        seen(door.clue);
        take_away(door.removes_item);
        if (door.loops) {
            // Brings a shorter list up to full length, with the added doors closed, before the
            // index is used.
            after.loops_open.resize(facts.doors().size());
            after.loops_open[step.index] = true;
        } else {
            after.set(flag(FlagKind::Door, door.number));
        }
        break;
    }
    case Step::Kind::Use: {
        const Target& target = facts.targets()[step.index];
        int entry = step.item;
        // Single and OwnSlot targets record the item's own number. The other two take the first
        // free entry: with entries 20 to 22 and flag 20 set, item 22 goes into 21. If no entry is
        // free, the item's number stands.
        if (target.kind == Target::Kind::AnySlot || target.kind == Target::Kind::KeyHole)
            for (const int e : target.entries)
                if (!after.has(flag(FlagKind::Hit, e))) {
                    entry = e;
                    break;
                }
        after.set(flag(FlagKind::Hit, entry));
        const bool done = std::all_of(target.entries.begin(), target.entries.end(),
                                      [&](int e) { return after.has(flag(FlagKind::Hit, e)); });
        // Both key holes take item 6, so it stays with the player until flags 6 and 50 are both
        // set: the first hole keeps it, the second uses it up.
        const bool keeps_key =
            target.kind == Target::Kind::KeyHole &&
            !(after.has(flag(FlagKind::Hit, 6)) && after.has(flag(FlagKind::Hit, 50)));
        // The item used is not added to `lost`; losses looks at it through step.item. The use that
        // completes a final target leaves the item in hand.
        if (!optimistic && !keeps_key && !(done && target.last))
            after.remove_item(step.item);
        // The clue and the ending belong to the completed target, not to a single filled slot.
        if (done) {
            seen(target.clue);
            after.ended = after.ended || target.last;
        }
        break;
    }
    case Step::Kind::ReadInner:
        for (const int clue : facts.containers()[step.index].clues)
            seen(clue);
        break;
    }
    return after;
}

} // namespace

SceneSolver::SceneSolver(const SceneFacts& facts) : facts_(facts) {
    // The nodes must be indexed first: the two view tables take their size from nodes_, and
    // index_of finds nothing before then.
    index_nodes(facts.root(), -1);
    view_spot_.assign(nodes_.size(), -1);
    view_container_.assign(nodes_.size(), -1);
    for (std::size_t i = 0; i < facts.spots().size(); ++i)
        if (const int n = index_of(facts.spots()[i].close_up); n >= 0)
            view_spot_[static_cast<std::size_t>(n)] = static_cast<int>(i);
    for (std::size_t i = 0; i < facts.containers().size(); ++i)
        if (const int n = index_of(facts.containers()[i].inner); n >= 0)
            view_container_[static_cast<std::size_t>(n)] = static_cast<int>(i);
}

// Visits parents before children, so a parent's index is smaller than its children's. nodes_,
// parents_, initially_shown_ and room_ grow together and must stay the same length, since one
// index serves them all.
void SceneSolver::index_nodes(const engine::Node& node, int parent) {
    const int index = static_cast<int>(nodes_.size());
    node_index_[&node] = index;
    nodes_.push_back(&node);
    parents_.push_back(parent);
    // This is the node's own switch only; hidden ancestors are dealt with when Situation climbs
    // the tree.
    initially_shown_.push_back(node.active_self());
    room_.push_back(node.parent() == &facts_.root() && node.name().rfind("Bg", 0) == 0);
    for (const auto& child : node.children())
        index_nodes(*child, index);
}

// Gives -1 for null and for nodes outside the indexed tree, a value the callers test before using
// it as an index.
int SceneSolver::index_of(const engine::Node* node) const {
    const auto found = node ? node_index_.find(node) : node_index_.end();
    return found == node_index_.end() ? -1 : found->second;
}

PlayState SceneSolver::fresh_start() const {
    PlayState state;
    // Filled to full length from the start, because equality and the hash also compare the list's
    // length: an empty list and one of closed doors would be two different states.
    state.loops_open.assign(facts_.doors().size(), false);
    return state;
}

PlayState SceneSolver::from_save(const core::SaveData& save) const {
    // Starting fresh leaves the looping doors closed, as the save has nothing to read for them.
    PlayState state = fresh_start();
    const std::array<std::pair<FlagKind, const core::SaveData::Flags*>, 5> arrays = {{
        {FlagKind::Obj, &save.obj_arr},
        {FlagKind::Seen, &save.seen_arr},
        {FlagKind::Code, &save.code_arr},
        {FlagKind::Door, &save.door_arr},
        {FlagKind::Hit, &save.hit_arr},
    }};
    for (const auto& [kind, flags] : arrays)
        for (std::size_t i = 0; i < flags->size(); ++i)
            if ((*flags)[i])
                state.set(flag(kind, static_cast<int>(i)));
    // Zeros are empty places in the bar. The rest go through add_item, which sorts them and keeps
    // duplicates.
    for (const int item : save.inv_arr)
        if (item != 0)
            state.add_item(item);
    return state;
}

std::string SceneSolver::describe(const Step& step) const {
    const engine::Node* node = subject(step);
    // Steps with a place get the room in front, as in "Bg2: take obj5". Entering a room and
    // reading an inner view leave it out.
    const std::string room = node ? facts_.room_of(*node) : std::string();
    const std::string where = room.empty() ? "" : room + ": ";
    switch (step.kind) {
    case Step::Kind::EnterRoom:
        return "enter " + name_of(node) + " (clues " + list_of(facts_.rooms()[step.index].clues) +
               ")";
    case Step::Kind::LookAt: {
        const Spot& spot = facts_.spots()[step.index];
        return where + "look at zoom" + std::to_string(spot.number) + " (clues " +
               list_of(spot.clues) + ")";
    }
    case Step::Kind::Solve: {
        const Spot& spot = facts_.spots()[step.index];
        return where + "solve zoom" + std::to_string(spot.number) + " (" + spot.puzzle + ")";
    }
    case Step::Kind::Take:
        return where + "take " + name_of(node);
    case Step::Kind::OpenDoor:
        return where + "open " + name_of(node);
    case Step::Kind::Use:
        return where + "use item " + std::to_string(step.item) + " on " + name_of(node);
    case Step::Kind::ReadInner: {
        const Container& c = facts_.containers()[step.index];
        return "read item " + std::to_string(c.item) + " (inner" + std::to_string(c.view) + ")";
    }
    }
    return {};
}

const engine::Node* SceneSolver::subject(const Step& step) const {
    switch (step.kind) {
    case Step::Kind::EnterRoom:
        return facts_.rooms()[step.index].node;
    case Step::Kind::LookAt:
    case Step::Kind::Solve:
        return facts_.spots()[step.index].node;
    case Step::Kind::Take:
        return facts_.collectables()[step.index].node;
    case Step::Kind::OpenDoor:
        return facts_.doors()[step.index].node;
    case Step::Kind::Use:
        return facts_.targets()[step.index].node;
    case Step::Kind::ReadInner:
        // A container is read from the item bar, so the step has no node in the scene.
        return nullptr;
    }
    return nullptr;
}

} // namespace analysis

namespace analysis {

namespace {

// A named object and not a temporary, since Search keeps a reference to the predicate it is given.
const SceneSolver::Allowed every_step = [](const Step&) { return true; };

} // namespace

// The node itself counts as well as its ancestors. An index of -1 skips the loop and gives false.
bool SceneSolver::lies_under(int node, const std::vector<bool>& marks) const {
    for (int n = node; n >= 0; n = parents_[static_cast<std::size_t>(n)])
        if (marks[static_cast<std::size_t>(n)])
            return true;
    return false;
}

// Names what the step from `before` to `after` puts out of reach while it is still of use. An
// empty result makes Search commit to the step without trying others, so a kind of loss that is
// not detected here would silently narrow the search.
std::vector<std::string> SceneSolver::losses(const PlayState& before, const PlayState& after,
                                             const Step& step, const std::vector<int>& lost) const {
    Situation was(*this, before);
    Situation now(*this, after);
    std::vector<std::string> reasons;
    // Who still needs an item the player no longer holds; empty when nobody does.
    const auto needed_by = [&](int item) -> std::string {
        // Another copy still in hand means that nothing is lost.
        if (after.holds(item))
            return {};
        for (std::size_t t = 0; t < facts_.targets().size(); ++t) {
            const Target& target = facts_.targets()[t];
            // The target this step has just used does not count as still needing the item it took.
            const bool same = step.kind == Step::Kind::Use && step.index == t;
            if (!now.complete(target) && !same && now.accepts(target, item))
                return name_of(target.node);
        }
        // A container's own clues count as a need too: losing the item before its view has been
        // read loses them.
        for (const Container& c : facts_.containers())
            if (c.item == item && !all_seen(after, c.clues))
                return "inner" + std::to_string(c.view);
        return {};
    };
    for (const int item : lost)
        if (const std::string who = needed_by(item); !who.empty())
            reasons.push_back("removes item " + std::to_string(item) + " while " + who +
                              " still needs it");
    // Items used up are missing from `lost`, so they get their own check. A key that play has left
    // in hand passes, because needed_by finds it still held.
    if (step.kind == Step::Kind::Use)
        if (const std::string who = needed_by(step.item); !who.empty())
            reasons.push_back("uses up item " + std::to_string(step.item) + " while " + who +
                              " still needs it");

    std::vector<bool> hidden(nodes_.size(), false);
    bool any_hidden = false;
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
        // Marks only nodes whose own flag went from shown to hidden in this step; lies_under
        // extends that to what lies beneath them.
        hidden[n] = was.shown()[n] && !now.shown()[n];
        any_hidden = any_hidden || hidden[n];
    }
    const auto check_hidden = [&](const engine::Node* node, bool unfinished) {
        if (any_hidden && unfinished && lies_under(index_of(node), hidden))
            reasons.push_back("hides " + node->path() + " before it is done with");
    };
    if (any_hidden) {
        for (const Spot& spot : facts_.spots())
            check_hidden(spot.node, now.spot_matters(spot));
        // Taking an object hides its node, but its Obj flag is already set by then, so this is no
        // loss.
        for (const Collectable& c : facts_.collectables())
            check_hidden(c.node, !after.has(flag(FlagKind::Obj, c.item)));
        for (std::size_t d = 0; d < facts_.doors().size(); ++d)
            check_hidden(facts_.doors()[d].node, !now.door_open(d));
        for (const Target& target : facts_.targets())
            check_hidden(target.node, !now.complete(target));
    }
    // Only a spot that closes in this very step is reported; one closed earlier was reported when
    // it happened or was closed from the start.
    for (const Spot& spot : facts_.spots())
        if (!end_conditions_hold(spot, before) && end_conditions_hold(spot, after) &&
            now.spot_matters(spot))
            reasons.push_back("closes zoom" + std::to_string(spot.number) +
                              " (its end conditions hold) before it is done with");
    return reasons;
}

PlayState SceneSolver::best_case(const PlayState& start, const Allowed& allowed) const {
    return play_best_case(start, allowed, false, {});
}

PlayState SceneSolver::play_best_case(const PlayState& start, const Allowed& allowed,
                                      bool past_ending, const Watch& watch) const {
    // The baseline comes from an ordinary Situation of the start, so what is already hidden or
    // closed there stays that way in every later round.
    const Situation::Baseline from = Situation(*this, start).baseline();
    PlayState state = start;
    for (;;) {
        PlayState next = state;
        {
            // The inner scope ends this Situation before `state` is overwritten, because it holds
            // a reference to it.
            Situation situation(*this, state, &from);
            const std::vector<Step> steps = situation.available(allowed);
            if (watch)
                watch(situation, state, steps);
            // The whole round is played at once on `next`. That works because an optimistic step
            // removes and hides nothing, so one step cannot spoil another offered in the same
            // round.
            for (const Step& step : steps)
                next = play(facts_, next, step, true);
        }
        // Clearing the mark lets the rounds go on to things that are reached only after the
        // ending.
        if (past_ending)
            next.ended = false;
        // Stops at the ending or when a round adds nothing new. Flags and items only grow here and
        // each object is taken once, so that point is always reached.
        if (next == state || next.ended)
            return next;
        state = std::move(next);
    }
}

// The search: steps that cost nothing are taken as they come, the others tried in turn.
struct Search {
    const SceneSolver& solver;
    const SceneSolver::Allowed& allowed;
    const SceneSolver::Preference* prefer; // null: the steps in the order the scene gives them
    // Shared by all branches, so a state reached by different orders is explored once.
    std::unordered_set<PlayState, PlayStateHash> visited;
    std::vector<Step> path;
    // A set, because the same step can lead to the same dead end from many states.
    std::set<std::string> dead_ends;
    std::size_t states = 0;
    bool gave_up = false;

    // A step that costs something, kept with the state it leads to until it is known that no free
    // step is on offer.
    struct Branch {
        Step step;
        PlayState next;
        std::vector<std::string> reasons;
    };

    // On success `path` holds the whole order up to the ending; on failure it is back at the
    // length it had on entry. The state is a copy that free steps advance in place, so recursion
    // is needed only for branches.
    bool run(PlayState state) {
        const std::size_t path_at_entry = path.size();
        for (;;) {
            if (state.ended)
                return true;
            // A state met before has either failed or is still being explored further up, so it
            // offers nothing new.
            if (!visited.insert(state).second)
                break;
            // The count runs over the whole search, not for one branch.
            if (++states > SceneSolver::kMaxStates) {
                gave_up = true;
                break;
            }
            std::vector<Branch> branches;
            bool advanced = false;
            std::vector<Step> steps;
            {
                // The scope matters: the Situation refers to `state`, which is replaced below once
                // a free step is found.
                Situation situation(solver, state);
                steps = situation.available(allowed);
            }
            // Steps the preference ranks equally keep the order the scene gives them; lower ranks
            // come first.
            if (prefer)
                std::stable_sort(steps.begin(), steps.end(), [this](const Step& a, const Step& b) {
                    return (*prefer)(a) < (*prefer)(b);
                });
            for (const Step& step : steps) {
                std::vector<int> lost;
                PlayState next = play(solver.facts_, state, step, false, &lost);
                // A step that ends the game needs no check, since nothing is needed afterwards.
                std::vector<std::string> reasons = next.ended
                                                       ? std::vector<std::string>{}
                                                       : solver.losses(state, next, step, lost);
                // The first step without a cost is taken for good. Branches gathered before it are
                // dropped and worked out again from the new state.
                if (reasons.empty()) {
                    path.push_back(step);
                    state = std::move(next);
                    advanced = true;
                    break;
                }
                branches.push_back({step, std::move(next), std::move(reasons)});
            }
            if (advanced)
                continue;
            // From here on each step on offer has a cost, or there is none at all. The best case
            // of the present state is the yardstick for blaming a branch.
            const bool could_finish = solver.best_case(state, allowed).ended;
            for (Branch& branch : branches) {
                // A step is a dead end only if the ending was possible before it and is impossible
                // after it, even at best. This must come before the recursion, which moves the
                // branch's state away.
                if (could_finish && !solver.best_case(branch.next, allowed).ended)
                    for (const std::string& reason : branch.reasons)
                        dead_ends.insert(solver.describe(branch.step) + " " + reason);
                path.push_back(branch.step);
                if (run(std::move(branch.next)))
                    return true;
                // A failed run has restored its own part of the path, so this removes just the
                // branch's step.
                path.pop_back();
                if (gave_up)
                    break;
            }
            break;
        }
        // Drops the free steps that this call added.
        path.resize(path_at_entry);
        return false;
    }
};

SolveResult SceneSolver::solve(const PlayState& start) const {
    return solve(start, every_step);
}

SolveResult SceneSolver::solve_preferring(const PlayState& start, const Preference& prefer) const {
    return solve(start, every_step, &prefer);
}

SolveResult SceneSolver::solve(const PlayState& start, const Allowed& allowed,
                               const Preference* prefer) const {
    Search search{*this, allowed, prefer, {}, {}, {}, 0, false};
    SolveResult result;
    // If gave_up is set as well, false means only that no order was found within kMaxStates, not
    // that none exists.
    result.finishable = search.run(start);
    result.states = search.states;
    result.gave_up = search.gave_up && !result.finishable;
    if (result.finishable) {
        result.order = std::move(search.path);
    } else {
        // Copied from a set, so these messages come in alphabetical order and without duplicates.
        result.dead_ends.assign(search.dead_ends.begin(), search.dead_ends.end());
        // If not even a best case ends the game, no choice of steps is to blame, and the scene's
        // own gaps are explained in addition.
        if (!best_case(start, allowed).ended)
            for (std::string& reason : why_not(start))
                result.dead_ends.push_back(std::move(reason));
    }
    result.unreachable = unreachable(start);
    return result;
}

std::vector<std::string> SceneSolver::required(const PlayState& start) const {
    std::vector<std::string> names;
    // A thing is required when the search fails with its steps forbidden. Each call is a full
    // search, and one that gives up also counts as failed. From a start that cannot be finished at
    // all, everything tested is therefore named. Rooms and containers are not tested.
    const auto needed = [&](Step::Kind a, Step::Kind b, std::size_t index) {
        const Allowed without = [&](const Step& step) {
            return !((step.kind == a || step.kind == b) && step.index == index);
        };
        return !solve(start, without).finishable;
    };
    // A spot has two kinds of step, and both are barred so that neither its clues nor its puzzle
    // can help. The other kinds pass the same step kind twice.
    for (std::size_t i = 0; i < facts_.spots().size(); ++i)
        if (needed(Step::Kind::LookAt, Step::Kind::Solve, i))
            names.push_back("zoom" + std::to_string(facts_.spots()[i].number));
    for (std::size_t i = 0; i < facts_.collectables().size(); ++i)
        if (needed(Step::Kind::Take, Step::Kind::Take, i))
            names.push_back(name_of(facts_.collectables()[i].node));
    for (std::size_t i = 0; i < facts_.doors().size(); ++i)
        if (needed(Step::Kind::OpenDoor, Step::Kind::OpenDoor, i))
            names.push_back(name_of(facts_.doors()[i].node));
    for (std::size_t i = 0; i < facts_.targets().size(); ++i)
        if (needed(Step::Kind::Use, Step::Kind::Use, i))
            names.push_back(name_of(facts_.targets()[i].node));
    return names;
}

std::vector<std::string> SceneSolver::unreachable(const PlayState& start) const {
    std::vector<bool> spot_opens(facts_.spots().size()), spot_solves(facts_.spots().size()),
        item_reached(facts_.collectables().size()), door_reached(facts_.doors().size()),
        target_reached(facts_.targets().size());
    // Called in each round of the best case, including the last, before that round's steps are
    // played. The results are combined with "or", so being within reach once is enough.
    const Watch note_reach = [&](Situation& situation, const PlayState& state,
                                 const std::vector<Step>& steps) {
        // A solved spot no longer opens and a taken object is hidden, so their flags count as
        // reached; otherwise a start from a save would report them.
        for (std::size_t i = 0; i < facts_.spots().size(); ++i)
            spot_opens[i] = spot_opens[i] || situation.openable(i) ||
                            state.has(flag(FlagKind::Code, facts_.spots()[i].number));
        for (std::size_t i = 0; i < facts_.collectables().size(); ++i)
            item_reached[i] = item_reached[i] ||
                              situation.reachable(facts_.collectables()[i].node) ||
                              state.has(flag(FlagKind::Obj, facts_.collectables()[i].item));
        for (std::size_t i = 0; i < facts_.doors().size(); ++i)
            door_reached[i] = door_reached[i] || situation.reachable(facts_.doors()[i].node);
        for (std::size_t i = 0; i < facts_.targets().size(); ++i)
            target_reached[i] = target_reached[i] || situation.reachable(facts_.targets()[i].node);
        for (const Step& step : steps)
            if (step.kind == Step::Kind::Solve)
                spot_solves[step.index] = true;
    };
    // Everything that could ever be reached counts, so the best case goes past the ending.
    (void)play_best_case(start, every_step, true, note_reach);
    std::vector<std::string> out;
    // `reached` and `list` must run in parallel; the generic parameter lets one helper serve the
    // four lists, whose entries all have a node.
    const auto report = [&](const std::vector<bool>& reached, const auto& list, const char* what) {
        for (std::size_t i = 0; i < reached.size(); ++i)
            if (!reached[i])
                out.push_back(list[i].node->path() + " (" + what + ") is never within reach");
    };
    report(spot_opens, facts_.spots(), "spot");
    for (std::size_t i = 0; i < facts_.spots().size(); ++i) {
        const Spot& spot = facts_.spots()[i];
        // An open spot with a puzzle fails to offer Solve only for want of its clue, so that is
        // the one cause left to name. A spot solved before the start is left out, as Solve is
        // never offered for it.
        if (spot_opens[i] && !spot.puzzle.empty() && !spot_solves[i] &&
            !start.has(flag(FlagKind::Code, spot.number)))
            out.push_back(spot.node->path() + " (spot): its puzzle never gets its clue (seen " +
                          std::to_string(spot.number) + ")");
    }
    report(item_reached, facts_.collectables(), "item");
    report(door_reached, facts_.doors(), "door");
    report(target_reached, facts_.targets(), "target");
    return out;
}

} // namespace analysis

namespace analysis {

// Why the best case still misses the ending: follows what the ending needs back to the first
// thing the scene never gives (an item no collectable holds, a clue nothing shows, a node
// nothing reveals).
class Explainer {
  public:
    // best_ is the state in which a best case comes to rest, and situation_ shows it from the same
    // baseline. Whatever is missing there can never be had from this start.
    Explainer(const SceneSolver& solver, const PlayState& start)
        : s_(solver), facts_(solver.facts_), from_(Situation(solver, start).baseline()),
          best_(solver.best_case(start, [](const Step&) { return true; })),
          situation_(solver, best_, &from_) {}

    // Follows every possible ending, since any one of them would do; the reasons gathered may
    // therefore belong to different endings.
    std::vector<std::string> ending() {
        bool any = false;
        for (std::size_t i = 0; i < facts_.spots().size(); ++i)
            if (facts_.spots()[i].last) {
                any = true;
                spot(i);
            }
        for (const Target& target : facts_.targets())
            if (target.last) {
                any = true;
                this->target(target);
            }
        if (!any)
            found_.push_back("the scene has no ending: no spot with a char_scale and no final "
                             "target");
        return found_;
    }

  private:
    // Entries are told apart by their address in the facts. This keeps a cause from being
    // explained twice and ends circles, such as two spots that each wait for the other.
    bool first_visit(const void* thing) { return visited_.insert(thing).second; }

    void spot(std::size_t i) {
        const Spot& spot = facts_.spots()[i];
        if (!first_visit(&spot))
            return;
        const std::string name = "zoom" + std::to_string(spot.number);
        // The tests follow the order in which a player would be stopped, and the first that
        // applies is the one explained.
        if (!spot.close_up) {
            found_.push_back(name + " has no close-up in the zoom container");
        } else if (!situation_.openable(i)) {
            node(spot.node, name + " never opens");
        } else if (spot.puzzle.empty()) {
            found_.push_back(name + "'s close-up has no puzzle to solve");
        } else if (spot.needs_clue && !best_.has({FlagKind::Seen, spot.number})) {
            clue(spot.number, name + "'s puzzle");
        }
    }

    void target(const Target& target) {
        if (!first_visit(&target))
            return;
        const std::string name = name_of(target.node);
        if (!situation_.reachable(target.node)) {
            node(target.node, name + " is never within reach");
            return;
        }
        for (const int entry : target.entries) {
            // Single targets and key holes take one fixed item whatever the flag: entry 50 of
            // key_hit2 needs item 6. For slot targets the entry is the item number itself.
            const int needed =
                target.kind == Target::Kind::Single || target.kind == Target::Kind::KeyHole
                    ? target.item
                    : entry;
            // A best case never gives up an item, so one that is not held here was never obtained.
            if (!best_.has({FlagKind::Hit, entry}) && !best_.holds(needed))
                item(needed, name);
        }
    }

    void item(int number, const std::string& who) {
        bool any = false;
        for (const Collectable& c : facts_.collectables())
            if (c.item == number) {
                any = true;
                // Several collectables may give the same item; each that has not been explained
                // yet is followed.
                if (first_visit(&c))
                    node(c.node, who + " needs item " + std::to_string(number) + ", but " +
                                     name_of(c.node) + " is never within reach");
            }
        if (!any)
            found_.push_back(who + " needs item " + std::to_string(number) +
                             ", which no collectable gives");
    }

    void clue(int number, const std::string& who) {
        std::vector<const engine::Node*> sources;
        for (const Room& room : facts_.rooms())
            if (std::find(room.clues.begin(), room.clues.end(), number) != room.clues.end())
                sources.push_back(room.node);
        for (const Spot& spot : facts_.spots())
            if (std::find(spot.clues.begin(), spot.clues.end(), number) != spot.clues.end() ||
                spot.clue_set_on_solve == number)
                sources.push_back(spot.node);
        for (const Door& door : facts_.doors())
            if (door.clue == number)
                sources.push_back(door.node);
        for (const Target& target : facts_.targets())
            if (target.clue == number)
                sources.push_back(target.node);
        bool from_container = false;
        for (const Container& c : facts_.containers())
            if (std::find(c.clues.begin(), c.clues.end(), number) != c.clues.end()) {
                from_container = true;
                // A container has no place in the scene, so its clue is traced through the item
                // that holds it.
                item(c.item, "clue " + std::to_string(number));
            }
        if (sources.empty() && !from_container) {
            found_.push_back(who + " needs clue " + std::to_string(number) +
                             ", which no view, item or puzzle shows");
            return;
        }
        // Each source is followed on its own, since reaching any of them would give the clue.
        for (const engine::Node* source : sources)
            node(source, who + " needs clue " + std::to_string(number) + ", shown only by " +
                             source->path() + ", which is never done");
    }

    // Walks up from `start` to the first node that keeps it out of reach and explains that.
    void node(const engine::Node* start, const std::string& context) {
        for (int n = s_.index_of(start); n >= 0; n = s_.parents_[static_cast<std::size_t>(n)]) {
            const auto at = static_cast<std::size_t>(n);
            // Above this point nothing is in the way. If it applies to the first node, the node is
            // within reach and the plain context is all there is to report.
            if (situation_.reachable(n))
                break;
            // The tests come in the same order as in reachable_uncached, so the explanation names
            // the obstacle that stopped it there.
            if (const int spot_index = s_.view_spot_[at]; spot_index >= 0) {
                spot(static_cast<std::size_t>(spot_index));
                return;
            }
            if (const int container = s_.view_container_[at]; container >= 0) {
                item(facts_.containers()[static_cast<std::size_t>(container)].item,
                     "inner" + std::to_string(
                                   facts_.containers()[static_cast<std::size_t>(container)].view));
                return;
            }
            if (!situation_.shown()[at]) {
                hidden(s_.nodes_[at], context);
                return;
            }
        }
        // No view or hidden node was found on the way up, so the context stands as the reason.
        found_.push_back(context);
    }

    void hidden(const engine::Node* node, const std::string& context) {
        bool any = false;
        const auto reveals = [&](const Reveal& reveal) {
            return std::find(reveal.shown.begin(), reveal.shown.end(), node) != reveal.shown.end();
        };
        // Goes on from the hidden node to what would reveal it, so the chain ends at the first
        // cause and not at the symptom.
        for (std::size_t i = 0; i < facts_.spots().size(); ++i)
            if (reveals(facts_.spots()[i].reveal)) {
                any = true;
                spot(i);
            }
        for (const Door& door : facts_.doors())
            if (reveals(door.reveal) && first_visit(&door)) {
                any = true;
                this->node(door.node, context + ": " + node->path() + " is shown only by " +
                                          name_of(door.node) + ", which is never within reach");
            }
        for (const Target& target : facts_.targets())
            if (reveals(target.reveal)) {
                any = true;
                this->target(target);
            }
        if (!any)
            found_.push_back(context + ": " + node->path() + " is hidden and nothing shows it");
    }

    const SceneSolver& s_;
    const SceneFacts& facts_;
    // The order of these three members matters: situation_ is built from from_ and best_, and it
    // keeps a reference to best_.
    Situation::Baseline from_;
    PlayState best_;
    Situation situation_;
    std::set<const void*> visited_;
    std::vector<std::string> found_;
};

std::vector<std::string> SceneSolver::why_not(const PlayState& start) const {
    return Explainer(*this, start).ending();
}

} // namespace analysis
