#pragma once

// Small searches over puzzle boards, for the tests that check a board can be solved (or how
// short its shortest solution is) on a model of its rules, before playing the solution found
// through the harness.

#include <algorithm>
#include <map>
#include <optional>
#include <queue>
#include <utility>
#include <vector>

namespace test_support {

// Breadth-first search from `start` until `solved(state)`: the moves of a shortest solution,
// or nothing when no state reachable satisfies it. `moves(state)` lists (move, next state).
template <class State, class Moves, class Solved>
std::optional<std::vector<int>> shortest_solution(const State& start, Moves moves, Solved solved) {
    std::map<State, std::pair<State, int>> parent;
    std::queue<State> open;
    parent.emplace(start, std::make_pair(start, -1));
    open.push(start);
    while (!open.empty()) {
        const State state = open.front();
        open.pop();
        if (solved(state)) {
            std::vector<int> path;
            for (State at = state; !(at == start);) {
                const auto& [from, move] = parent.at(at);
                path.push_back(move);
                at = from;
            }
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (auto& [move, next] : moves(state))
            if (parent.emplace(next, std::make_pair(state, move)).second)
                open.push(next);
    }
    return std::nullopt;
}

// Exchanges along the edges of a connected graph that bring the piece on each cell to its
// target: `target[c]` is the cell the piece now on cell c must reach (a permutation of the
// cells 1 .. N, entry 0 unused). Solves one leaf of a spanning tree at a time, so every cell
// left keeps the tree connected. Each exchange is a pair of neighbouring cells.
inline std::vector<std::pair<int, int>> exchanges_to(const std::vector<std::vector<int>>& edges,
                                                     std::vector<int> target) {
    const int n = static_cast<int>(target.size()) - 1;
    // A breadth-first spanning tree from cell 1, as parent links.
    std::vector<int> parent(static_cast<std::size_t>(n + 1), 0), order{1};
    std::vector<bool> seen(static_cast<std::size_t>(n + 1), false);
    seen[1] = true;
    for (std::size_t i = 0; i < order.size(); ++i)
        for (int next : edges[static_cast<std::size_t>(order[i])])
            if (!seen[static_cast<std::size_t>(next)]) {
                seen[static_cast<std::size_t>(next)] = true;
                parent[static_cast<std::size_t>(next)] = order[i];
                order.push_back(next);
            }
    auto path_up = [&](int c) {
        std::vector<int> p{c};
        while (c != 1)
            p.push_back(c = parent[static_cast<std::size_t>(c)]);
        return p;
    };
    std::vector<std::pair<int, int>> swaps;
    // Cells in reverse breadth-first order are leaves of what is left of the tree.
    for (auto leaf = order.rbegin(); leaf != order.rend(); ++leaf) {
        int at = 0;
        for (int c = 1; c <= n; ++c)
            if (target[static_cast<std::size_t>(c)] == *leaf)
                at = c;
        // The tree path from `at` to the leaf, through their lowest common ancestor.
        std::vector<int> up = path_up(at), down = path_up(*leaf);
        while (up.size() > 1 && down.size() > 1 && up[up.size() - 2] == down[down.size() - 2]) {
            up.pop_back();
            down.pop_back();
        }
        std::vector<int> path = up;
        for (auto it = down.rbegin() + 1; it != down.rend(); ++it)
            path.push_back(*it);
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            swaps.emplace_back(path[i], path[i + 1]);
            std::swap(target[static_cast<std::size_t>(path[i])],
                      target[static_cast<std::size_t>(path[i + 1])]);
        }
    }
    return swaps;
}

} // namespace test_support
