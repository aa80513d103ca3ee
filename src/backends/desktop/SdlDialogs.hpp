#pragma once

// The desktop's native dialogs: SDL's message box with the title, the message and the
// buttons (an empty label is still a button). The game asks during a frame; the box is shown
// between frames, and the pressed button's callback runs then.

#include "platform/Dialogs.hpp"

#include <deque>
#include <vector>

struct SDL_Window;

namespace engine {
class Log;
}

namespace desktop {

class SdlDialogs : public platform::Dialogs {
  public:
    SdlDialogs(SDL_Window* parent, engine::Log& log) : parent_(parent), log_(log) {}

    void info(const std::string& title, const std::string& message,
              platform::DialogButton button) override;
    void confirm(const std::string& title, const std::string& message, platform::DialogButton yes,
                 platform::DialogButton no) override;
    void three_button(const std::string& title, const std::string& message,
                      platform::DialogButton accept, platform::DialogButton neutral,
                      platform::DialogButton decline) override;

    // Shows the dialogs asked for, one after the other, each waiting for the player.
    // Closing a box without a button (Escape) presses its last button.
    void show_pending();
    [[nodiscard]] bool has_pending() const { return !pending_.empty(); }

  private:
    struct Pending {
        std::string title;
        std::string message;
        std::vector<platform::DialogButton> buttons;
    };

    void show(Pending& dialog);

    SDL_Window* parent_;
    engine::Log& log_;
    std::deque<Pending> pending_;
};

} // namespace desktop
