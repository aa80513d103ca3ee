#pragma once

// Plays a scene on paper: from a fresh start (or a saved game) it searches the steps a player
// can take (enter a room, look at a close-up, solve its puzzle, take an item, open a door, use an
// item on a target, read a container item) for an order that reaches the ending. Puzzles count as
// solvable steps; what they need is their clue and their close-up within reach.
//
// Steps that only add to the player's means (no item lost, nothing still needed hidden, no
// spot closed that still matters) are taken as they come; the others are tried in turn, so
// the search is small for scenes a designer writes. When no order exists it says why: each
// step that turns a finishable game into a dead end, or what the ending needs that the scene
// never gives.

#include "analysis/PlayState.hpp"
#include "analysis/SceneFacts.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace core {
struct SaveData;
}

namespace analysis {

class Situation;

struct Step {
    enum class Kind { EnterRoom, LookAt, Solve, Take, OpenDoor, Use, ReadInner };
    Kind kind;
    std::size_t index; // into the SceneFacts list of its kind (spots for LookAt and Solve)
    int item = 0;      // Use: the item used
    friend bool operator==(const Step&, const Step&) = default;
};

struct SolveResult {
    bool finishable = false;
    std::vector<Step> order;              // from the start to the ending, when finishable
    std::vector<std::string> dead_ends;   // why not, when not finishable
    std::vector<std::string> unreachable; // spots, items and targets never within reach
    std::size_t states = 0;               // states the search visited
    bool gave_up = false;                 // the search hit its limit before deciding
};

class SceneSolver {
  public:
    // Which steps a search may take (all, or all but those a question rules out).
    using Allowed = std::function<bool(const Step&)>;

    static constexpr std::size_t kMaxStates = 200000;

    explicit SceneSolver(const SceneFacts& facts);

    [[nodiscard]] PlayState fresh_start() const;
    [[nodiscard]] PlayState from_save(const core::SaveData& save) const;

    [[nodiscard]] SolveResult solve(const PlayState& start) const;
    // Ranks a step: of the steps a search could take next, the lower ranks are tried first.
    using Preference = std::function<int(const Step&)>;
    // As solve, taking the steps that `prefer` ranks lowest first wherever the order is free
    // (the hint starts with what lies where the player stands): the same search over the same
    // states, in another order.
    [[nodiscard]] SolveResult solve_preferring(const PlayState& start,
                                               const Preference& prefer) const;
    // The spots, items and targets that every order from `start` to the ending passes
    // through, named as describe() names them.
    [[nodiscard]] std::vector<std::string> required(const PlayState& start) const;

    // "Bg2: take obj4", "Bg1: solve zoom12 (Swap_Move)", ...
    [[nodiscard]] std::string describe(const Step& step) const;
    // The node a player acts on for the step: the spot, the item's collectable, the door or
    // the target (for a hint to point at).
    [[nodiscard]] const engine::Node* subject(const Step& step) const;

    [[nodiscard]] const SceneFacts& facts() const { return facts_; }

  private:
    friend class Situation;
    friend class Explainer;
    friend struct Search;

    void index_nodes(const engine::Node& node, int parent);
    [[nodiscard]] int index_of(const engine::Node* node) const;
    [[nodiscard]] bool lies_under(int node, const std::vector<bool>& marks) const;

    [[nodiscard]] SolveResult solve(const PlayState& start, const Allowed& allowed,
                                    const Preference* prefer = nullptr) const;
    // The state reached when every step is taken and nothing is ever lost: what the scene
    // gives at best. `ended` tells whether even that reaches the ending.
    [[nodiscard]] PlayState best_case(const PlayState& start, const Allowed& allowed) const;
    // The best case's rounds, each shown to `watch` with the steps it takes; `past_ending`
    // goes on until nothing more can be done, the ending or not.
    using Watch = std::function<void(Situation&, const PlayState&, const std::vector<Step>&)>;
    PlayState play_best_case(const PlayState& start, const Allowed& allowed, bool past_ending,
                             const Watch& watch) const;
    // Why taking `step` from `before` to `after` may cost the player something still needed;
    // empty when it costs nothing.
    [[nodiscard]] std::vector<std::string> losses(const PlayState& before, const PlayState& after,
                                                  const Step& step,
                                                  const std::vector<int>& lost) const;
    [[nodiscard]] std::vector<std::string> unreachable(const PlayState& start) const;
    [[nodiscard]] std::vector<std::string> why_not(const PlayState& start) const;

    const SceneFacts& facts_;
    std::unordered_map<const engine::Node*, int> node_index_;
    std::vector<const engine::Node*> nodes_;
    std::vector<int> parents_;
    std::vector<bool> initially_shown_;
    std::vector<int> view_spot_;      // node -> spot index when it is a close-up, else -1
    std::vector<int> view_container_; // node -> container index when it is an inner view
    std::vector<bool> room_;
};

} // namespace analysis
