#include "app/PuzzleMoves.hpp"

#include "app/ShortestMoves.hpp"
#include "engine/Button.hpp"
#include "engine/Math.hpp"
#include "engine/Node.hpp"
#include "puzzles/Count_Equal_Swap.hpp"
#include "puzzles/FindSame.hpp"
#include "puzzles/Find_The_Difference.hpp"
#include "puzzles/Move_Row_Col.hpp"
#include "puzzles/NumberLock.hpp"
#include "puzzles/Pattern_Lock2.hpp"
#include "puzzles/Sukoban_Auto1.hpp"
#include "puzzles/Swap_All_in_One.hpp"
#include "puzzles/Swap_Move.hpp"
#include "puzzles/Symbol_Arrange1.hpp"
#include "puzzles/backup_Swap_Puzzle1.hpp"
#include "puzzles/backup_swap_empty1.hpp"
#include "puzzles/click_lock_pz.hpp"
#include "puzzles/count_puzzle.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"
#include "puzzles/rot_puzzle.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

namespace app {

namespace {

// Presses a wanted value may take before it counts as never shown.
constexpr int kMostPresses = 100;

using Lines = std::vector<std::string>;

// An exchange of the pieces on cells a and b as one move of a search (cells stay below 100).
constexpr int exchange_move(int a, int b) {
    return a * 100 + b;
}

class Writer {
  public:
    explicit Writer(const engine::Node& puzzle) : puzzle_(puzzle) {}

    // False when the puzzle has no such child.
    bool tap(const std::string& child, float wait) {
        const engine::Node* node = puzzle_.find(child);
        return node && tap(*node, wait);
    }
    bool tap(const engine::Node& node, float wait) {
        lines_.push_back("tap " + node.path_below_root());
        lines_.push_back("wait " + seconds(wait));
        return true;
    }
    // Press on the first node, through the others in turn, release on the last.
    void draw(const std::vector<const engine::Node*>& nodes) {
        std::string line = "drag";
        for (const engine::Node* node : nodes)
            line += " " + node->path_below_root();
        lines_.push_back(line);
    }
    // Taps the piece on cell a, then the one on cell b, which the board exchanges (`move` is
    // exchange_move(a, b)); `piece_on` (entry c: the number of the piece on cell c) follows
    // the exchange.
    template <class Cells> void exchange(Cells& piece_on, int move, float wait) {
        auto& first = piece_on.at(static_cast<std::size_t>(move / 100));
        auto& second = piece_on.at(static_cast<std::size_t>(move % 100));
        tap(puzzles::numbered("b", first), 0.1f);
        tap(puzzles::numbered("b", second), wait);
        std::swap(first, second);
    }
    void key(const char* name, float wait) {
        lines_.push_back(std::string("key ") + name);
        lines_.push_back("wait " + seconds(wait));
    }
    void wait(float seconds_to_wait) { lines_.push_back("wait " + seconds(seconds_to_wait)); }
    [[nodiscard]] Lines lines() const { return lines_; }

  private:
    static std::string seconds(float s) {
        std::string text = std::to_string(s);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }

    const engine::Node& puzzle_;
    Lines lines_;
};

// The presses of a dial button until the lock reads `wanted`, as the lock turns it: before a
// press it reads the button's turn (its limit when unturned); each press adds `rot_angle`,
// starts again at one step past the limit, and reads 0 at a full turn.
std::optional<int> dial_presses(const puzzles::NumberLock& lock, const engine::Node& button,
                                int wanted) {
    const puzzles::Property* property = puzzles::property_of(&button);
    const int limit = property ? property->pos : 0;
    int turned = engine::round_half_even(button.local_euler().z);
    int reads = turned != 0 ? turned : limit;
    for (int presses = 0; presses <= kMostPresses; ++presses) {
        if (reads == wanted)
            return presses;
        turned += lock.rot_angle;
        if (limit != 0 && turned > limit)
            turned = lock.rot_angle;
        if (turned % 360 == 0)
            turned = 0;
        reads = turned;
    }
    return std::nullopt;
}

std::optional<Lines> number_lock(const puzzles::NumberLock& lock, Writer& w) {
    const std::optional<std::vector<int>> code = puzzles::parse_comma_terminated(lock.answer);
    if (!code)
        return std::nullopt;
    if (lock.order_click) {
        // A loader holds the keys half a second after each press.
        for (const int button : *code)
            if (!w.tap(puzzles::numbered("b", button), lock.loader ? 0.8f : 0.4f))
                return std::nullopt;
        return w.lines();
    }
    for (std::size_t i = 0; i < code->size(); ++i) {
        const std::string name = puzzles::numbered("b", static_cast<int>(i) + 1);
        const engine::Node* button = lock.node().child(name);
        if (!button)
            return std::nullopt;
        const int wanted = (*code)[i];
        // Counters and digit wheels start at 0 and go up by one a press.
        const std::optional<int> presses = !lock.click_count && lock.rot_angle != 0
                                               ? dial_presses(lock, *button, wanted)
                                           : wanted >= 0 ? std::optional<int>(wanted)
                                                         : std::nullopt;
        if (!presses)
            return std::nullopt;
        for (int p = 0; p < *presses; ++p)
            w.tap(name, 0.3f);
    }
    w.wait(0.5f);
    return w.lines();
}

// Each pattern in turn: its switches on, then the light it earns.
std::optional<Lines> switch_lock(const puzzles::click_lock_pz& lock, Writer& w) {
    for (const std::string& pattern : lock.ans_arr) {
        const std::optional<std::vector<int>> on = puzzles::parse_comma_terminated(pattern);
        if (!on)
            return std::nullopt;
        for (std::size_t k = 0; k < on->size(); ++k)
            if ((*on)[k] == 1 && !w.tap(puzzles::numbered("b", static_cast<int>(k) + 1), 0.1f))
                return std::nullopt;
        w.wait(0.6f);
    }
    return w.lines();
}

// The button below `node` whose press calls `operation`.
const engine::Node* button_calling(const engine::Node& node, std::string_view operation) {
    for (const auto& child : node.children()) {
        if (const auto* button = child->get_component<engine::Button>())
            if (button->operation == operation)
                return child.get();
        if (const engine::Node* below = button_calling(*child, operation))
            return below;
    }
    return nullptr;
}

// The dial sweeps down from 0 by 45° to 135 (-45 first, then 270), back up to 0, and again.
std::optional<Lines> safe_dial(const puzzles::rot_puzzle& dial, Writer& w) {
    const std::optional<std::vector<int>> angles = puzzles::parse_comma_terminated(dial.answer);
    if (!angles || !dial.round_mc)
        return std::nullopt;
    const engine::Node* turn = button_calling(dial.node(), "rot_fun");
    const engine::Node* ok = button_calling(dial.node(), "ok_fun");
    if (!turn || !ok)
        return std::nullopt;
    int angle = engine::round_half_even(dial.round_mc->local_euler().z);
    bool up = false;
    for (const int wanted : *angles) {
        for (int turns = 0; angle != wanted; ++turns) {
            if (turns > kMostPresses || !w.tap(*turn, 0.3f))
                return std::nullopt;
            const int from = up ? angle : (angle < 0 ? angle + 360 : angle);
            angle = from + (up ? puzzles::rot_puzzle::rot_angle : -puzzles::rot_puzzle::rot_angle);
            if (angle >= 360)
                angle = 0;
            if (angle == 135)
                up = true;
            if (angle == 0)
                up = false;
        }
        if (!w.tap(*ok, 0.3f))
            return std::nullopt;
    }
    w.wait(0.7f);
    return w.lines();
}

// Every place that differs, on the side that takes taps whichever way the designer set it.
std::optional<Lines> differences(const puzzles::Find_The_Difference& puzzle, Writer& w) {
    for (int k = 1; k <= puzzle.total_differences; ++k)
        if (!w.tap(puzzles::numbered("b", k), 0.8f))
            return std::nullopt;
    w.wait(0.5f);
    return w.lines();
}

// The cards pair by their Property id: each card not yet turned, then the nearest after it of
// the same id (never one turned already: that one's partner came before it).
std::optional<Lines> pairs(const puzzles::FindSame& puzzle, Writer& w) {
    std::vector<std::string> ids;
    for (int k = 1; k <= puzzles::FindSame::total_objects; ++k) {
        const puzzles::Property* p =
            puzzles::property_of(puzzle.node().child(puzzles::numbered("b", k)));
        if (!p)
            return std::nullopt;
        ids.push_back(p->id);
    }
    std::vector<bool> turned(ids.size(), false);
    for (std::size_t first = 0; first < ids.size(); ++first) {
        if (turned[first])
            continue;
        const auto match =
            std::find(ids.begin() + static_cast<std::ptrdiff_t>(first) + 1, ids.end(), ids[first]);
        if (match == ids.end())
            return std::nullopt;
        const auto second = static_cast<std::size_t>(match - ids.begin());
        turned[first] = turned[second] = true;
        // The second card turns and shows; the pair stays open or both turn back.
        w.tap(puzzles::numbered("b", static_cast<int>(first) + 1), 0.1f);
        w.tap(puzzles::numbered("b", static_cast<int>(second) + 1), 1.3f);
    }
    w.wait(0.5f);
    return w.lines();
}

// Slot j takes symbol j: the first symbols in order, each once its move has played.
std::optional<Lines> symbols(const puzzles::Symbol_Arrange1& /*puzzle*/, Writer& w) {
    for (int k = 1; k <= puzzles::Symbol_Arrange1::kSlots; ++k)
        if (!w.tap(puzzles::numbered("b", k), 1.0f))
            return std::nullopt;
    return w.lines();
}

// One stroke from b1 through every dot to the last, entering each dot only from one its
// `available_paths` names: a depth-first search over the dots' few neighbours, given up after
// a million dots tried (a board that tangled is left to the shortcut).
std::optional<Lines> pattern(const puzzles::Pattern_Lock2& any_dot, Writer& w) {
    const engine::Node* board = any_dot.node().parent();
    if (!board)
        return std::nullopt;
    std::vector<const puzzles::Pattern_Lock2*> dots(puzzles::Pattern_Lock2::kDots + 1, nullptr);
    for (int k = 1; k <= puzzles::Pattern_Lock2::kDots; ++k) {
        const engine::Node* dot = board->child(puzzles::numbered("b", k));
        dots[static_cast<std::size_t>(k)] =
            dot ? dot->get_component<puzzles::Pattern_Lock2>() : nullptr;
        if (!dots[static_cast<std::size_t>(k)])
            return std::nullopt;
    }
    const int last = *puzzles::number_after(puzzles::Pattern_Lock2::kLastDot);
    std::vector<int> stroke{1};
    std::vector<bool> on(dots.size(), false);
    on[1] = true;
    constexpr int kMostTries = 1000000;
    int tries = 0;
    const std::function<bool()> extend = [&]() {
        const int at = stroke.back();
        if (static_cast<int>(stroke.size()) == puzzles::Pattern_Lock2::kDots)
            return at == last;
        if (at == last)
            return false;
        const std::string from = "," + std::to_string(at) + ",";
        for (int next = 1; next <= puzzles::Pattern_Lock2::kDots; ++next) {
            const auto n = static_cast<std::size_t>(next);
            if (on[n] || dots[n]->available_paths.find(from) == std::string::npos)
                continue;
            if (++tries > kMostTries)
                return false;
            on[n] = true;
            stroke.push_back(next);
            if (extend())
                return true;
            stroke.pop_back();
            on[n] = false;
        }
        return false;
    };
    if (!extend())
        return std::nullopt;
    std::vector<const engine::Node*> nodes;
    for (const int k : stroke)
        nodes.push_back(dots[static_cast<std::size_t>(k)]->node().get());
    w.draw(nodes);
    w.wait(0.8f);
    return w.lines();
}

// The one swap of two tiles after which the counted tiles (b1 .. b<total_objects>) on the
// middle row and on the middle column each add up to the target.
std::optional<Lines> counted_tiles(const puzzles::count_puzzle& puzzle, Writer& w) {
    std::vector<const engine::Node*> tiles;
    for (const auto& child : puzzle.node().children())
        if (puzzles::property_of(child.get()))
            tiles.push_back(child.get());
    const auto sums_hold = [&](const std::map<const engine::Node*, engine::Vec3>& at) {
        int row = 0;
        int column = 0;
        for (int k = 1; k <= puzzles::count_puzzle::total_objects; ++k) {
            const engine::Node* tile = puzzle.node().child(puzzles::numbered("b", k));
            if (!tile || !at.count(tile))
                continue;
            const int value = puzzles::property_of(tile)->pro;
            row += at.at(tile).y == 0 ? value : 0;
            column += at.at(tile).x == 0 ? value : 0;
        }
        return row == puzzles::count_puzzle::kTargetSum &&
               column == puzzles::count_puzzle::kTargetSum;
    };
    std::map<const engine::Node*, engine::Vec3> at;
    for (const engine::Node* tile : tiles)
        at[tile] = tile->local_position();
    for (const engine::Node* first : tiles)
        for (const engine::Node* second : tiles) {
            if (first == second)
                continue;
            std::swap(at[first], at[second]);
            const bool solved = sums_hold(at);
            std::swap(at[first], at[second]);
            if (solved) {
                w.tap(*first, 0.2f);
                w.tap(*second, 1.0f);
                return w.lines();
            }
        }
    return std::nullopt;
}

// The fewest arrow-key steps that push every box onto a goal of the component's level.
std::optional<Lines> boxes(const puzzles::Sukoban_Auto1& puzzle, Writer& w) {
    const auto& level = puzzles::Sukoban_Auto1::level_arr;
    const int cells = static_cast<int>(level.size());
    const int row = puzzle.row_count;
    if (row < 1)
        return std::nullopt;
    const auto code = [&](int n) { return level[static_cast<std::size_t>(n - 1)]; };
    // The figure's cell, then the boxes' cells in order.
    using State = std::vector<int>;
    State start{0};
    for (int n = 1; n <= cells; ++n) {
        if (code(n) == 3)
            start[0] = n;
        if (code(n) == 2 || code(n) == 6)
            start.push_back(n);
    }
    // Left, right, up, down: the keys the board steers by and the step each takes.
    constexpr std::array<const char*, 4> keys{"left", "right", "up", "down"};
    const std::array<int, 4> steps{-1, 1, -row, row};
    const auto in_line = [&](int from, int to, int step) {
        if (to < 1 || to > cells)
            return false;
        return (step == 1 || step == -1) ? (to - 1) / row == (from - 1) / row
                                         : (to - 1) % row == (from - 1) % row;
    };
    // Walls (1) and the codes that nothing may enter are never floor; a box's cell is.
    const auto floor = [&](int n) {
        const int c = code(n);
        return c == 0 || c == 2 || c == 3 || c == 5 || c == 6;
    };
    const auto moves = [&](const State& s) {
        std::vector<std::pair<int, State>> next;
        for (int d = 0; d < 4; ++d) {
            const int step = steps[static_cast<std::size_t>(d)];
            const int to = s[0] + step;
            if (!in_line(s[0], to, step) || !floor(to))
                continue;
            State moved = s;
            moved[0] = to;
            const auto box = std::find(moved.begin() + 1, moved.end(), to);
            if (box != moved.end()) {
                const int behind = to + step;
                if (!in_line(s[0], behind, step) || !floor(behind) ||
                    std::count(moved.begin() + 1, moved.end(), behind) != 0)
                    continue;
                *box = behind;
                std::sort(moved.begin() + 1, moved.end());
            }
            next.emplace_back(d, moved);
        }
        return next;
    };
    const auto solved = [&](const State& s) {
        return std::all_of(s.begin() + 1, s.end(),
                           [&](int b) { return code(b) == 5 || code(b) == 6; });
    };
    constexpr std::size_t kMostStates = 100000;
    const auto plan = shortest_moves(start, moves, solved, kMostStates);
    if (!plan)
        return std::nullopt;
    for (const int d : *plan)
        w.key(keys[static_cast<std::size_t>(d)], 0.5f);
    w.wait(0.7f);
    return w.lines();
}

// Plays the fewest exchanges of neighbouring pieces on a board of `Cells` cells, piece k starting
// on cell k, that reach `solved`: a pair of cells a and b (`table[a]` holds b) may be exchanged
// when `allowed(state, a, b)` (state entry c: the piece on cell c). Nothing when no order is
// found within `most_states`.
template <int Cells, class Allowed, class Solved>
std::optional<Lines> fewest_exchanges(const puzzles::NeighbourTable& table, Allowed allowed,
                                      Solved solved, std::size_t most_states, float pace,
                                      float settle, Writer& w) {
    using State = std::array<int, Cells + 1>;
    State start{};
    for (int c = 1; c <= Cells; ++c)
        start[static_cast<std::size_t>(c)] = c;
    const auto moves = [&](const State& s) {
        std::vector<std::pair<int, State>> next;
        for (int a = 1; a <= Cells; ++a)
            for (const int b : table[static_cast<std::size_t>(a)])
                if (allowed(s, a, b)) {
                    State swapped = s;
                    std::swap(swapped[static_cast<std::size_t>(a)],
                              swapped[static_cast<std::size_t>(b)]);
                    next.emplace_back(exchange_move(a, b), swapped);
                }
        return next;
    };
    const auto plan = shortest_moves(start, moves, solved, most_states);
    if (!plan)
        return std::nullopt;
    State on = start;
    for (const int move : *plan)
        w.exchange(on, move, pace);
    w.wait(settle);
    return w.lines();
}

// The fewest exchanges of neighbouring pieces that bring every row and column of the grid to
// its sum; piece k starts on cell k and carries the number k.
std::optional<Lines> line_sums(const puzzles::Count_Equal_Swap& /*puzzle*/, Writer& w) {
    using Grid = puzzles::Count_Equal_Swap;
    constexpr int n = Grid::total_objects;
    // Each pair once, the lower cell first.
    const auto allowed = [](const auto& /*s*/, int a, int b) { return b > a; };
    const auto solved = [](const auto& s) {
        for (int line = 0; line < 3; ++line) {
            int row = 0;
            int column = 0;
            for (int i = 0; i < 3; ++i) {
                row += s[static_cast<std::size_t>(line * 3 + i + 1)];
                column += s[static_cast<std::size_t>(i * 3 + line + 1)];
            }
            if (row != Grid::kLineSum || column != Grid::kLineSum)
                return false;
        }
        return true;
    };
    return fewest_exchanges<n>(Grid::main_arr(), allowed, solved, 400000, 0.6f, 0.6f, w);
}

// The fewest slides that bring every block of the 7 x 7 board onto its target. A cell is 'e'
// free, 'n' pass-through, 'w' wall, or the digit of the block on it; a block leaving a cell
// leaves it free, as the board does.
std::optional<Lines> slides(const puzzles::Move_Row_Col& /*puzzle*/, Writer& w) {
    using Board = puzzles::Move_Row_Col;
    constexpr int cells = Board::total_boxes;
    using State = std::array<char, cells + 1>;
    State start{};
    for (int c = 1; c <= cells; ++c) {
        const int kind = Board::col_arr[static_cast<std::size_t>(c - 1)];
        start[static_cast<std::size_t>(c)] = kind == -1 ? 'n' : kind == 0 ? 'w' : 'e';
    }
    for (int k = 1; k <= Board::total_objects; ++k)
        start[static_cast<std::size_t>(Board::b_pos_arr[static_cast<std::size_t>(k)])] =
            static_cast<char>('0' + k);
    const auto at = [](const State& s, int c) {
        return c >= 1 && c <= cells ? s[static_cast<std::size_t>(c)] : 'x';
    };
    // Walls lie in no row; blocks slide along their row or column.
    const auto in_line = [&](const State& s, int c, int from, int step) {
        if (c < 1 || c > cells)
            return false;
        if (step == 1 || step == -1)
            return at(s, c) != 'w' && (c - 1) / Board::row_count == (from - 1) / Board::row_count;
        return (c - 1) % Board::row_count == (from - 1) % Board::row_count;
    };
    const auto passable = [&](const State& s, int c) { return at(s, c) == 'e' || at(s, c) == 'n'; };
    // Where the block on `from` comes to rest going `step`; 0 when that arrow is not shown.
    const auto landing = [&](const State& s, int from, int step) {
        const int next = from + step;
        if (!in_line(s, next, from, step) ||
            !(at(s, next) == 'e' || (at(s, next) == 'n' && at(s, next + step) == 'e')))
            return 0;
        int land = 0;
        for (int c = next; in_line(s, c, from, step) && passable(s, c); c += step) {
            land = c;
            if (at(s, c + step) == 'n' && at(s, c + 2 * step) != 'x' && at(s, c + 2 * step) != 'e')
                break;
        }
        return land;
    };
    const auto cell_of = [](const State& s, int k) {
        return static_cast<int>(std::find(s.begin(), s.end(), static_cast<char>('0' + k)) -
                                s.begin());
    };
    const auto moves = [&](const State& s) {
        std::vector<std::pair<int, State>> next;
        for (int k = 1; k <= Board::total_objects; ++k)
            for (int d = 1; d <= 4; ++d) {
                const int from = cell_of(s, k);
                const int to = landing(s, from, Board::kSteps[static_cast<std::size_t>(d)]);
                if (to == 0)
                    continue;
                State moved = s;
                moved[static_cast<std::size_t>(from)] = 'e';
                moved[static_cast<std::size_t>(to)] = static_cast<char>('0' + k);
                next.emplace_back(k * 10 + d, moved);
            }
        return next;
    };
    const auto solved = [&](const State& s) {
        for (int k = 1; k <= Board::total_objects; ++k)
            if (cell_of(s, k) != Board::ans_pos_arr[static_cast<std::size_t>(k)])
                return false;
        return true;
    };
    constexpr std::size_t kMostStates = 400000;
    const auto plan = shortest_moves(start, moves, solved, kMostStates);
    if (!plan)
        return std::nullopt;
    for (const int move : *plan) {
        w.tap(puzzles::numbered("b", move / 10), 0.2f);
        w.tap("arrow_mc/" + puzzles::numbered("btn", move % 10), 0.7f);
    }
    w.wait(0.5f);
    return w.lines();
}

// The fewest token moves into neighbouring empty spots that bring a piece of the right kind
// onto every answer cell; piece k starts on cell k, the first ones tokens, the rest spots.
std::optional<Lines> tokens(const puzzles::backup_swap_empty1& puzzle, Writer& w) {
    using Board = puzzles::backup_swap_empty1;
    constexpr int n = Board::total_objects;
    const auto token = [](int piece) { return piece <= Board::kTokens; };
    // A token's cell with a spot's.
    const auto allowed = [&](const auto& s, int a, int b) {
        return b <= n && token(s[static_cast<std::size_t>(a)]) &&
               !token(s[static_cast<std::size_t>(b)]);
    };
    const auto solved = [&](const auto& s) {
        for (int k = 1; k <= n; ++k) {
            const int cell = puzzle.ans_arr[static_cast<std::size_t>(k - 1)];
            if (cell < 1 || cell > n || token(s[static_cast<std::size_t>(cell)]) != token(k))
                return false;
        }
        return true;
    };
    return fewest_exchanges<n>(Board::main_arr(), allowed, solved, 10000, 0.7f, 0.5f, w);
}

// The configurable board as a sliding board (one empty spot, the last piece) of plain pieces,
// every other piece tested: the fewest slides of a neighbour into the hole that bring each
// piece onto its answer cell. Other set-ups (exchanges, tokens, interchangeable or ignored
// pieces, partial tests) are left to the shortcut.
std::optional<Lines> sliding(const puzzles::Swap_All_in_One& board, Writer& w) {
    const int pieces = static_cast<int>(board.path_arr.size());
    const auto answer = puzzles::Swap_All_in_One::parse_answer(board.answer);
    if (board.how_many_empty != 1 || !board.path_available || board.check_value_only != 0 ||
        pieces < 2 || pieces > puzzles::Swap_All_in_One::kMaxPieces || !answer ||
        static_cast<int>(answer->size()) < pieces - 1)
        return std::nullopt;
    puzzles::NeighbourTable neighbours{{}};
    for (int k = 1; k <= pieces; ++k) {
        const engine::Node* piece = board.node().child(puzzles::numbered("b", k));
        const puzzles::Property* p = puzzles::property_of(piece);
        const auto cells =
            puzzles::Swap_All_in_One::parse_list(board.path_arr[static_cast<std::size_t>(k - 1)]);
        if (!piece || (p && !p->id.empty() && p->id != "0") || !cells)
            return std::nullopt;
        neighbours.push_back(*cells);
    }
    using State = std::vector<int>; // entry k - 1: the cell of piece k
    State start;
    for (int k = 1; k <= pieces; ++k)
        start.push_back(k);
    const auto moves = [&](const State& s) {
        std::vector<std::pair<int, State>> next;
        const int hole = s.back();
        for (int k = 1; k < pieces; ++k) {
            const int cell = s[static_cast<std::size_t>(k - 1)];
            const auto& around = neighbours[static_cast<std::size_t>(cell)];
            if (std::find(around.begin(), around.end(), hole) == around.end())
                continue;
            State moved = s;
            std::swap(moved[static_cast<std::size_t>(k - 1)], moved.back());
            next.emplace_back(k, moved);
        }
        return next;
    };
    const auto solved = [&](const State& s) {
        for (int k = 1; k < pieces; ++k)
            if (s[static_cast<std::size_t>(k - 1)] != (*answer)[static_cast<std::size_t>(k - 1)])
                return false;
        return true;
    };
    constexpr std::size_t kMostStates = 400000;
    const auto plan = shortest_moves(start, moves, solved, kMostStates);
    if (!plan)
        return std::nullopt;
    for (const int k : *plan)
        w.tap(puzzles::numbered("b", k), board._moveDuration + 0.3f);
    w.wait(0.5f);
    return w.lines();
}

// Exchanges along the twelve-cell graph that bring every piece to its answer cell. Too many
// orders for a search, so a tree does it: on a spanning tree of the graph, the deepest cell
// left is filled first, its piece walked to it along the tree, and then never touched again;
// the cells left stay connected. Not the fewest exchanges, but always a way.
std::optional<Lines> exchanges(const puzzles::backup_Swap_Puzzle1& puzzle, Writer& w) {
    constexpr int n = puzzles::backup_Swap_Puzzle1::total_objects;
    const puzzles::NeighbourTable& table = puzzles::backup_Swap_Puzzle1::main_arr();
    // The piece on a cell may be exchanged with one on a cell its list names.
    const auto lists = [&](int a, int b) {
        const auto& around = table[static_cast<std::size_t>(a)];
        return std::find(around.begin(), around.end(), b) != around.end();
    };
    std::vector<int> parent(n + 1, 0);
    std::vector<int> order{1};
    parent[1] = 1;
    for (std::size_t i = 0; i < order.size(); ++i)
        for (int c = 1; c <= n; ++c)
            if (parent[static_cast<std::size_t>(c)] == 0 &&
                (lists(order[i], c) || lists(c, order[i]))) {
                parent[static_cast<std::size_t>(c)] = order[i];
                order.push_back(c);
            }
    if (static_cast<int>(order.size()) != n)
        return std::nullopt;
    std::vector<int> on(n + 1); // entry c: the piece on cell c
    for (int c = 1; c <= n; ++c)
        on[static_cast<std::size_t>(c)] = c;
    const auto up_to_root = [&](int c) {
        std::vector<int> path{c};
        for (; c != 1; c = parent[static_cast<std::size_t>(c)])
            path.push_back(parent[static_cast<std::size_t>(c)]);
        return path;
    };
    // The piece whose cell lists the other's is tapped first.
    const auto exchange = [&](int a, int b) {
        if (lists(a, b))
            w.exchange(on, exchange_move(a, b), 0.5f);
        else
            w.exchange(on, exchange_move(b, a), 0.5f);
    };
    for (auto cell = order.rbegin(); cell != order.rend(); ++cell) {
        int from = 0;
        for (int c = 1; c <= n; ++c)
            if (puzzle.ans_arr[static_cast<std::size_t>(on[static_cast<std::size_t>(c)] - 1)] ==
                *cell)
                from = c;
        if (from == 0)
            return std::nullopt;
        // Up from `from` to the first cell the goal's way to the root shares, then down.
        const std::vector<int> goal_up = up_to_root(*cell);
        std::vector<int> walk;
        for (int c = from;; c = parent[static_cast<std::size_t>(c)]) {
            walk.push_back(c);
            if (std::find(goal_up.begin(), goal_up.end(), c) != goal_up.end())
                break;
        }
        const auto meet = std::find(goal_up.begin(), goal_up.end(), walk.back());
        for (auto down = std::make_reverse_iterator(meet); down != goal_up.rend(); ++down)
            walk.push_back(*down);
        for (std::size_t i = 0; i + 1 < walk.size(); ++i)
            exchange(walk[i], walk[i + 1]);
    }
    w.wait(0.6f);
    return w.lines();
}

// The turning plate: a fewest-moves solution by a search from both ends at once, since the
// boards of eight numbered and four alike empty pieces are too many for one (twenty million),
// while those within half a solution of either end are few. A board is the piece on each
// cell, four bits a cell (0 an empty piece); a move is a cycle's button (1 to 4) or an
// exchange from cell a into the empty partner cell b (exchange_move(a, b)).
std::optional<Lines> turns_and_exchanges(const puzzles::Swap_Move& plate, Writer& w) {
    using Plate = puzzles::Swap_Move;
    constexpr int cells = Plate::total_objects;
    using Board = std::uint64_t;
    const auto on = [](Board b, int c) { return static_cast<int>((b >> (4 * (c - 1))) & 0xF); };
    const auto put = [](Board b, int c, int piece) {
        const int shift = 4 * (c - 1);
        return (b & ~(Board{0xF} << shift)) | (static_cast<Board>(piece) << shift);
    };
    const auto cycle = [](int button) {
        const auto& entry = Plate::main_move_arr()[static_cast<std::size_t>(button)];
        return std::array<int, 4>{entry[1], entry[2], entry[3], entry[4]};
    };
    const auto turned = [&](Board b, int button, bool back) {
        const std::array<int, 4> c = cycle(button);
        Board t = b;
        for (std::size_t i = 0; i < 4; ++i) {
            const int from = c[back ? (i + 1) % 4 : i];
            const int to = c[back ? i : (i + 1) % 4];
            t = put(t, to, on(b, from));
        }
        return t;
    };
    // (move, board) pairs: forward the moves from `b`, back the moves that lead to `b`.
    const auto neighbours = [&](Board b, bool back) {
        std::vector<std::pair<int, Board>> next;
        for (int button = 1; button <= Plate::total_buttons; ++button)
            next.emplace_back(button, turned(b, button, back));
        for (int a = 1; a <= cells; ++a)
            for (const int partner : Plate::main_arr()[static_cast<std::size_t>(a)])
                if (partner >= 1 && partner <= cells && on(b, a) != 0 && on(b, partner) == 0) {
                    const Board moved = put(put(b, partner, on(b, a)), a, 0);
                    next.emplace_back(back ? exchange_move(partner, a) : exchange_move(a, partner),
                                      moved);
                }
        return next;
    };
    Board start = 0;
    Board goal = 0;
    for (int k = 1; k <= Plate::kCheckedPieces; ++k) {
        start = put(start, k, k);
        const int cell = plate.ans_arr[static_cast<std::size_t>(k - 1)];
        if (cell < 1 || cell > cells || on(goal, cell) != 0)
            return std::nullopt;
        goal = put(goal, cell, k);
    }
    // Each side: board -> (the board one move nearer its end, the move between them).
    std::unordered_map<Board, std::pair<Board, int>> from_start{{start, {start, 0}}};
    std::unordered_map<Board, std::pair<Board, int>> from_goal{{goal, {goal, 0}}};
    std::vector<Board> start_front{start};
    std::vector<Board> goal_front{goal};
    constexpr std::size_t kMostBoards = 2000000;
    std::optional<Board> meeting;
    if (start == goal)
        meeting = start;
    while (!meeting && !start_front.empty() && !goal_front.empty() &&
           from_start.size() + from_goal.size() < kMostBoards) {
        const bool back = goal_front.size() < start_front.size();
        auto& seen = back ? from_goal : from_start;
        const auto& other = back ? from_start : from_goal;
        std::vector<Board> front;
        for (const Board b : back ? goal_front : start_front)
            for (const auto& [move, next] : neighbours(b, back))
                if (seen.emplace(next, std::pair{b, move}).second) {
                    front.push_back(next);
                    if (other.count(next))
                        meeting = next;
                }
        (back ? goal_front : start_front) = std::move(front);
    }
    if (!meeting)
        return std::nullopt;
    std::vector<int> plan;
    for (Board b = *meeting; b != start; b = from_start.at(b).first)
        plan.insert(plan.begin(), from_start.at(b).second);
    for (Board b = *meeting; b != goal; b = from_goal.at(b).first)
        plan.push_back(from_goal.at(b).second);
    // The pieces by name: piece k starts on cell k, the empty ones too.
    std::array<int, cells + 1> piece_on{};
    for (int c = 1; c <= cells; ++c)
        piece_on[static_cast<std::size_t>(c)] = c;
    for (const int move : plan) {
        if (move <= Plate::total_buttons) {
            w.tap("btn" + std::to_string(move), 0.7f);
            const std::array<int, 4> c = cycle(move);
            const std::array<int, cells + 1> before = piece_on;
            for (std::size_t i = 0; i < 4; ++i)
                piece_on[static_cast<std::size_t>(c[(i + 1) % 4])] =
                    before[static_cast<std::size_t>(c[i])];
            continue;
        }
        w.exchange(piece_on, move, 0.5f);
    }
    w.wait(0.5f);
    return w.lines();
}

} // namespace

std::optional<Lines> PuzzleMoves::of(const puzzles::PuzzleFrame& puzzle) {
    Writer w(puzzle.node());
    if (const auto* lock = dynamic_cast<const puzzles::NumberLock*>(&puzzle))
        return number_lock(*lock, w);
    if (const auto* lock = dynamic_cast<const puzzles::click_lock_pz*>(&puzzle))
        return switch_lock(*lock, w);
    if (const auto* dial = dynamic_cast<const puzzles::rot_puzzle*>(&puzzle))
        return safe_dial(*dial, w);
    if (const auto* photos = dynamic_cast<const puzzles::Find_The_Difference*>(&puzzle))
        return differences(*photos, w);
    if (const auto* cards = dynamic_cast<const puzzles::FindSame*>(&puzzle))
        return pairs(*cards, w);
    if (const auto* tablet = dynamic_cast<const puzzles::Symbol_Arrange1*>(&puzzle))
        return symbols(*tablet, w);
    if (const auto* dot = dynamic_cast<const puzzles::Pattern_Lock2*>(&puzzle))
        return pattern(*dot, w);
    if (const auto* floor = dynamic_cast<const puzzles::count_puzzle*>(&puzzle))
        return counted_tiles(*floor, w);
    if (const auto* toy = dynamic_cast<const puzzles::Sukoban_Auto1*>(&puzzle))
        return boxes(*toy, w);
    if (const auto* trivet = dynamic_cast<const puzzles::Count_Equal_Swap*>(&puzzle))
        return line_sums(*trivet, w);
    if (const auto* box = dynamic_cast<const puzzles::Move_Row_Col*>(&puzzle))
        return slides(*box, w);
    if (const auto* stones = dynamic_cast<const puzzles::backup_swap_empty1*>(&puzzle))
        return tokens(*stones, w);
    if (const auto* board = dynamic_cast<const puzzles::Swap_All_in_One*>(&puzzle))
        return sliding(*board, w);
    if (const auto* cabinet = dynamic_cast<const puzzles::backup_Swap_Puzzle1*>(&puzzle))
        return exchanges(*cabinet, w);
    if (const auto* plate = dynamic_cast<const puzzles::Swap_Move*>(&puzzle))
        return turns_and_exchanges(*plate, w);
    return std::nullopt;
}

} // namespace app
