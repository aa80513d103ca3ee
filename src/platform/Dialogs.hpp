#pragma once

#include <functional>
#include <string>

namespace platform {

// One button of a native dialog: its label (may be empty, and is still shown) and what
// pressing it does. The callback runs on the game's thread.
struct DialogButton {
    std::string label;
    std::function<void()> on_press;
};

// The platform's own modal dialog boxes. A dialog returns at once; the game runs on below it
// and learns the answer through the pressed button's callback, which runs at most once per
// dialog. On a platform that shows no dialogs the calls do nothing.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    virtual void info(const std::string& title, const std::string& message,
                      DialogButton button) = 0;
    virtual void confirm(const std::string& title, const std::string& message, DialogButton yes,
                         DialogButton no) = 0;
    virtual void three_button(const std::string& title, const std::string& message,
                              DialogButton accept, DialogButton neutral, DialogButton decline) = 0;
};

} // namespace platform
