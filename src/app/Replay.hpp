#pragma once

// A replay: one step a line, played on a game as a player would.
//   tap PATH               tap the node (a path below the canvas root)
//   drag PATH PATH         press on the first node, move to the second, release there
//   drag PATH PATH PATH... the same through every node between, in order (a drawn path)
//   key NAME               press and release a key: left right up down escape enter space
//   focus PATH             press Tab until the focus ring is on the node (on a shown node
//                          without a collider, a marker: on what a tap there reaches); fails
//                          once the ring has gone round every tappable node without meeting it
//   wait SECONDS           let the game run
//   expect PATH active|inactive
//   solve PATH             a designer's shortcut, not a player's move: the puzzle of the open
//                          close-up at PATH wins at once through the success every puzzle
//                          shares (its clue still needed; the flag, the save, the closing); a
//                          close-up not open, without a puzzle or without its clue fails
// A tap or drag may name an item of the inventory bar as `inventory/item:N` (item N's slot,
// wherever the bar has put it): when that slot is scrolled out of the bar's window, the bar's
// arrow is tapped, and its scroll waited for, until the slot shows; an item not in the bar
// fails the step.
// Blank lines are skipped; # starts a comment. Under a simulated advertisement that closes
// itself the replay waits as a player would: the advertisement plays to its end before the
// next step, and its time does not count towards a wait.

#include "engine/Input.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace headless {
class Harness;
}

namespace app {

struct ReplayStep {
    enum class Kind { Tap, Drag, Key, Focus, Wait, Expect, Solve };
    Kind kind = Kind::Tap;
    int line = 0;
    std::string path;             // tap, drag (from), focus, expect, solve
    std::string target;           // drag (to)
    std::vector<std::string> via; // drag: the nodes passed on the way, in order
    engine::Key key = engine::Key::Count;
    bool shifted = false; // key: pressed with Shift held ("shift+tab")
    float seconds = 0;
    bool active = true; // expect
};

// The steps of a replay text; nothing, and "line N: why" in `error`, at the first line that
// does not parse.
[[nodiscard]] std::optional<std::vector<ReplayStep>> parse_replay(std::string_view text,
                                                                  std::string& error);
// As parse_replay, reading the file; an unreadable file is an error naming it.
[[nodiscard]] std::optional<std::vector<ReplayStep>> load_replay(const std::filesystem::path& file,
                                                                 std::string& error);

// Plays the steps in order on the harness's game, frame by frame, at once. Stops at the first
// step it cannot do, with "line N: why" in `error`, and returns false; true when every step
// passed.
bool play_replay(headless::Harness& harness, const std::vector<ReplayStep>& steps,
                 std::string& error);

} // namespace app
