#pragma once

// The solver's order of steps written as a replay (Replay.hpp) that plays it: a new game from
// the title (or the saved game resumed there), then each step where it lies. The player is walked
// to the step's room by the scene's own room buttons (the HUD arrows as each room sets them, the
// room buttons it shows), an open close-up is closed first, items are named by number in the bar
// (`inventory/item:N`), and a puzzle is played by its stated solution where PuzzleMoves
// knows one, else won by the `solve` shortcut. Every step ends with an expectation of what it
// opened or closed, so a replay that goes wrong fails where it does.

#include "analysis/SceneSolver.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

class ReplayWriter {
  public:
    explicit ReplayWriter(const analysis::SceneSolver& solver);

    // The replay of `order`, an order the solver found from `start`: a fresh start begins a
    // new game, any other state resumes the saved game it was read from (the replay is then
    // played with that save in the game's data folder). Nothing, with why in `error`, when a
    // step's room cannot be reached by any room button from where the player stands.
    [[nodiscard]] std::optional<std::string> write(const analysis::PlayState& start,
                                                   const std::vector<analysis::Step>& order,
                                                   std::string& error);

    // The puzzle classes the last write won by the `solve` shortcut, by name.
    [[nodiscard]] const std::set<std::string>& shortcut_families() const { return shortcuts_; }

  private:
    struct Exit {
        int room = 0;
        std::string button; // the path to tap
    };

    void read_rooms();
    void begin_game(const analysis::PlayState& start);
    void read_room_buttons(const engine::Node& room, int number, const engine::Node& node);
    void line(const std::string& text) { lines_.push_back(text); }
    void tap(const engine::Node& node, const char* wait);
    void expect(const std::string& path, bool active);

    bool go_to(int room, std::string& error);
    void close_view();
    void step(const analysis::Step& step);
    void open_spot(const analysis::Spot& spot);
    void solve(const analysis::Spot& spot);
    void use(const analysis::Step& step);

    const analysis::SceneSolver& solver_;
    const analysis::SceneFacts& facts_;
    std::map<int, std::vector<Exit>> exits_;

    // While writing.
    std::vector<std::string> lines_;
    int room_ = 0;
    std::string open_view_;                        // the close-up or inner view on screen
    std::set<std::pair<std::size_t, int>> filled_; // (target index, entry) of filled slots
    std::set<std::string> shortcuts_;
};

} // namespace app
