/*
 * Turns each request into a queue entry holding its own texts and buttons, in the order given.
 * show_pending empties the queue through show, which blocks on one box at a time and maps the
 * index SDL returns back to the button whose callback runs.
 */
#include "backends/desktop/SdlDialogs.hpp"

#include "engine/Log.hpp"

#include <SDL.h>

namespace desktop {

void SdlDialogs::info(const std::string& title, const std::string& message,
                      platform::DialogButton button) {
    pending_.push_back({title, message, {std::move(button)}});
}

void SdlDialogs::confirm(const std::string& title, const std::string& message,
                         platform::DialogButton yes, platform::DialogButton no) {
    pending_.push_back({title, message, {std::move(yes), std::move(no)}});
}

void SdlDialogs::three_button(const std::string& title, const std::string& message,
                              platform::DialogButton accept, platform::DialogButton neutral,
                              platform::DialogButton decline) {
    pending_.push_back(
        {title, message, {std::move(accept), std::move(neutral), std::move(decline)}});
}

void SdlDialogs::show_pending() {
    while (!pending_.empty()) {
        // Taken off the queue before it is shown, because its callback may ask for another dialog:
        // that one joins the end and this same loop shows it.
        Pending dialog = std::move(pending_.front());
        pending_.pop_front();
        show(dialog);
    }
}

void SdlDialogs::show(Pending& dialog) {
    std::vector<SDL_MessageBoxButtonData> buttons;
    const int last = static_cast<int>(dialog.buttons.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        Uint32 flags = 0;
        // Return presses the first button and Escape the last; a lone button is both and gets both
        // flags.
        if (i == 0)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i == last)
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // The label pointer is borrowed from the dialog, which must stay unchanged until the box
        // closes.
        buttons.push_back({flags, i, dialog.buttons[static_cast<std::size_t>(i)].label.c_str()});
    }
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                                 parent_,
                                 dialog.title.c_str(),
                                 dialog.message.c_str(),
                                 static_cast<int>(buttons.size()),
                                 buttons.data(),
                                 nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        log_.warning("dialog \"" + dialog.title + "\" could not be shown: " + SDL_GetError());
        // A box that failed to show runs no callback.
        return;
    }
    if (pressed < 0 || pressed > last)
        pressed = last;
    if (auto& on_press = dialog.buttons[static_cast<std::size_t>(pressed)].on_press)
        on_press();
}

} // namespace desktop
