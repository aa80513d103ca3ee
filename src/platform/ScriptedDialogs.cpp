/*
 * Records dialogs instead of drawing them and lets the caller press their buttons. The three
 * dialog calls all go through `record`, which appends an open entry; `press` closes the newest
 * open entry and runs its button's callback. Entries stay in the list after closing, so the full
 * history can be inspected.
 */
#include "ScriptedDialogs.hpp"

#include <algorithm>
#include <utility>

namespace platform {

std::vector<std::string> ScriptedDialogs::Shown::labels() const {
    std::vector<std::string> out;
    for (const auto& b : buttons)
        out.push_back(b.label);
    return out;
}

void ScriptedDialogs::info(const std::string& title, const std::string& message,
                           DialogButton button) {
    record(Kind::Info, title, message, {std::move(button)});
}

void ScriptedDialogs::confirm(const std::string& title, const std::string& message,
                              DialogButton yes, DialogButton no) {
    record(Kind::Confirm, title, message, {std::move(yes), std::move(no)});
}

void ScriptedDialogs::three_button(const std::string& title, const std::string& message,
                                   DialogButton accept, DialogButton neutral,
                                   DialogButton decline) {
    record(Kind::ThreeButton, title, message,
           {std::move(accept), std::move(neutral), std::move(decline)});
}

void ScriptedDialogs::record(Kind kind, const std::string& title, const std::string& message,
                             std::vector<DialogButton> buttons) {
    shown_.push_back({kind, title, message, std::move(buttons)});
}

// Searches from the newest entry, so a dialog opened over another is answered first. The pointer
// leads into `shown_` and may dangle once another dialog is recorded.
ScriptedDialogs::Shown* ScriptedDialogs::latest_open() {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if (it->open)
            return &*it;
    return nullptr;
}

bool ScriptedDialogs::press(std::size_t index) {
    Shown* dialog = latest_open();
    if (!dialog || index >= dialog->buttons.size())
        return false;
    // Closed before the callback runs, so a press made from inside it reaches the next open
    // dialog, not this one again.
    dialog->open = false;
    // The callback may open another dialog, which may move the records: take it out first.
    const std::function<void()> callback = dialog->buttons[index].on_press;
    // A button without a callback still counts as pressed and closes its dialog.
    if (callback)
        callback();
    return true;
}

bool ScriptedDialogs::press(const std::string& label) {
    const Shown* dialog = latest_open();
    if (!dialog)
        return false;
    const auto& buttons = dialog->buttons;
    const auto it = std::find_if(buttons.begin(), buttons.end(),
                                 [&](const DialogButton& b) { return b.label == label; });
    // An unknown label returns false and leaves the dialog open. The index overload looks up the
    // same dialog, as nothing changes in between.
    return it != buttons.end() && press(static_cast<std::size_t>(it - buttons.begin()));
}

std::size_t ScriptedDialogs::open_count() const {
    return static_cast<std::size_t>(
        std::count_if(shown_.begin(), shown_.end(), [](const Shown& s) { return s.open; }));
}

} // namespace platform
