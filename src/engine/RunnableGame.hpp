#pragma once

// A running game as a backend's loop sees it: the loop lets display time pass, draws the
// game and stops when the game is over. Whoever owns the game decides how display time turns
// into the game's fixed steps; the loop never steps the game itself.

namespace engine {

class Game;

class RunnableGame {
  public:
    virtual ~RunnableGame() = default;

    // Whether the loop should go on: false once the game asked to quit, its replay is over
    // or its frame limit is reached.
    [[nodiscard]] virtual bool running() = 0;
    // Lets `seconds` of display time pass and runs the fixed steps that fall due in it, at
    // most a few: after a stall the game goes on from where it was instead of racing to
    // catch up. Returns how many steps ran.
    virtual int advance(double seconds) = 0;
    // Display time until the next step falls due, for a loop that sleeps between frames.
    [[nodiscard]] virtual double seconds_to_next_step() const = 0;
    [[nodiscard]] virtual Game& game() = 0;
};

} // namespace engine
