#pragma once

// A breadth-first search over a puzzle's states, for the boards whose solution a generated
// replay finds by search: the moves of a shortest way from `start` to a state `solved` holds
// for, or nothing when none lies within `most_states` states. `moves(state)` lists (move,
// next state); State needs < and ==.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace app {

template <class State, class Moves, class Solved>
std::optional<std::vector<int>> shortest_moves(const State& start, Moves moves, Solved solved,
                                               std::size_t most_states) {
    std::map<State, std::pair<State, int>> came_from; // state -> the state before, the move
    std::deque<State> queue{start};
    came_from.emplace(start, std::pair{start, -1});
    while (!queue.empty() && came_from.size() <= most_states) {
        const State state = queue.front();
        queue.pop_front();
        if (solved(state)) {
            std::vector<int> path;
            for (State at = state; !(at == start); at = came_from.at(at).first)
                path.push_back(came_from.at(at).second);
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (auto& [move, next] : moves(state))
            if (came_from.emplace(next, std::pair{state, move}).second)
                queue.push_back(next);
    }
    return std::nullopt;
}

} // namespace app
