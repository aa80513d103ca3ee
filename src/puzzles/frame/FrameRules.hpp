#pragma once

// How one puzzle class departs from the shared puzzle frame (PuzzleFrame.hpp). Every puzzle
// class declares its rules once, as a `static constexpr FrameRules kFrameRules` at the top of
// its header, naming only what differs from the defaults below; the frame reads nothing else,
// so a class's deviations are all in that one declaration.

namespace puzzles {

// When the zoom container's `skip` button is offered on activation.
enum class SkipOffer {
    None,            // never: no skip button for this puzzle
    AfterDelay,      // `skip_visible` 10 s after activation, with the skip notice
    AfterDelayQuiet, // likewise, without the skip notice
    AtOnce,          // shown on activation, with the skip notice
};

// What a solution needs before it counts.
enum class ClueRule {
    None,             // nothing
    SeenVal,          // the view's clue flag, when the puzzle's `seen_val` is not 0
    Always,           // the view's clue flag
    UnlessSelfPuzzle, // the view's clue flag, unless the puzzle's `self_puzzle` is set
};

// Which registry flag, besides the puzzle's own `move`, lets a press through.
enum class InputGate { Zoom, MouseEnabled };

struct FrameRules {
    // Report to the designers' test overlay on activation.
    bool reports_to_overlay = true;
    SkipOffer skip = SkipOffer::AfterDelay;
    // Seconds from `skip_fun` to the puzzle's test.
    float skip_test_delay = 0.1f;
    ClueRule clue = ClueRule::SeenVal;
    // Seconds from a success to `open_fun`; 0 opens at once.
    float open_delay = 0.3f;
    // After opening, on Android, ask the ad controller for a paced interstitial.
    bool mid_game_ad = false;
    // Clear the registry's `zoom` before asking the zoom controller to close the view.
    bool clears_zoom_before_closing = false;
    // Reset the board on deactivation even while an inner view is open.
    bool resets_under_inner_view = false;
    // The frame polls the pointer every frame and hands fresh presses to on_press(); off for
    // the puzzles whose buttons or dots take their own pointer events.
    bool reads_pointer = true;
    InputGate input_gate = InputGate::Zoom;
    // The operation that tests the puzzle (run after a skip).
    const char* check_operation = "check_fun";
};

} // namespace puzzles
