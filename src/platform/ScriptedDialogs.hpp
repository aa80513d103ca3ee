#pragma once

#include "Dialogs.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Dialogs for tests and headless runs: every dialog is recorded in the order shown and stays
// open until the test presses one of its buttons.
class ScriptedDialogs : public Dialogs {
  public:
    enum class Kind { Info, Confirm, ThreeButton };

    struct Shown {
        Kind kind;
        std::string title;
        std::string message;
        std::vector<DialogButton> buttons; // in the order the call passed them
        bool open = true;
        [[nodiscard]] std::vector<std::string> labels() const;
    };

    void info(const std::string& title, const std::string& message, DialogButton button) override;
    void confirm(const std::string& title, const std::string& message, DialogButton yes,
                 DialogButton no) override;
    void three_button(const std::string& title, const std::string& message, DialogButton accept,
                      DialogButton neutral, DialogButton decline) override;

    // Presses button `index` of the most recent open dialog, which closes it, and runs its
    // callback. False when no dialog is open or it has no such button.
    bool press(std::size_t index);
    // As press, choosing the first button with this label.
    bool press(const std::string& label);

    [[nodiscard]] const std::vector<Shown>& shown() const { return shown_; }
    [[nodiscard]] std::size_t open_count() const;

  private:
    void record(Kind kind, const std::string& title, const std::string& message,
                std::vector<DialogButton> buttons);
    [[nodiscard]] Shown* latest_open();

    std::vector<Shown> shown_;
};

} // namespace platform
