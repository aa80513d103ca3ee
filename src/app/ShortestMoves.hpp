#pragma once

// A breadth-first search over a puzzle's states, for the boards whose solution a generated
// replay finds by search: the moves of a shortest way from `start` to a state `solved` holds
// for, or nothing when none lies within `most_states` states. `moves(state)` lists (move,
// next state); State is an integer or a sequence of integers (an array, a vector).

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace app {

struct StateHash {
    template <class State> std::size_t operator()(const State& state) const {
        if constexpr (std::is_integral_v<State>) {
            return std::hash<State>{}(state);
        } else {
            std::size_t h = state.size();
            for (const auto value : state)
                h = h * 1000003u ^ static_cast<std::size_t>(value);
            return h;
        }
    }
};

template <class State, class Moves, class Solved>
std::optional<std::vector<int>> shortest_moves(const State& start, Moves moves, Solved solved,
                                               std::size_t most_states) {
    // state -> the state before, the move
    std::unordered_map<State, std::pair<State, int>, StateHash> came_from;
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
