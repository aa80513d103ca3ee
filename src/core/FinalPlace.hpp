#pragma once

// A place whose completion ends the game: the last spot (a close-up whose puzzle is solved)
// or the final hit target (its item delivered). The ending's flag is saved at once but the
// game stays in progress until the completion screen opens some seconds later, so a game
// left during the ending comes back with Resume and a finished place. The title hands such a
// resumed game to the place, which plays the ending again.

namespace core {

class FinalPlace {
  public:
    // True only on the game's final place, when its ending flag is already set.
    [[nodiscard]] virtual bool ending_reached() = 0;
    // Locks input and plays the ending from its start; the completion screen follows.
    virtual void resume_ending() = 0;

  protected:
    FinalPlace() = default;
    FinalPlace(const FinalPlace&) = default;
    FinalPlace& operator=(const FinalPlace&) = default;
    ~FinalPlace() = default;
};

} // namespace core
