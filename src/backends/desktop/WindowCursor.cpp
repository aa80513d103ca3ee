/*
 * Replaces the mouse cursor when the wanted picture's name differs or its file is listed as
 * changed. update decides, changed_since reads only the part of the store's list added since its
 * last look, and show loads the picture and swaps the cursors.
 */
#include "backends/desktop/WindowCursor.hpp"

#include "backends/desktop/Pictures.hpp"
#include "engine/PictureStore.hpp"
#include "engine/RenderParts.hpp"

#include <algorithm>

#include <SDL.h>

namespace desktop {

WindowCursor::~WindowCursor() {
    SDL_SetCursor(SDL_GetDefaultCursor());
    if (cursor_)
        SDL_FreeCursor(cursor_);
}

void WindowCursor::update(const engine::Cursor& wanted, const engine::PictureStore* store) {
    // Called ahead of the name test, which could otherwise skip it and leave old changes to cause
    // a needless reload later.
    const bool edited = changed_since(store);
    if (wanted.picture == picture_ && !edited)
        return;
    picture_ = wanted.picture;
    show(wanted);
}

// Every change is looked at once, whichever picture the cursor shows then.
bool WindowCursor::changed_since(const engine::PictureStore* store) {
    if (!store)
        return false;
    const auto& changed = store->changed_files();
    const bool mine =
        !picture_.empty() && std::find(changed.begin() + static_cast<std::ptrdiff_t>(changes_seen_),
                                       changed.end(), picture_) != changed.end();
    changes_seen_ = changed.size();
    return mine;
}

void WindowCursor::show(const engine::Cursor& wanted) {
    SDL_Cursor* next = nullptr;
    size_.reset();
    if (!wanted.picture.empty())
        if (SDL_Surface* image = pictures_.load_surface(wanted.picture)) {
            size_ = platform::PixelSize{image->w, image->h};
            // The hot spot must lie inside the picture: on one 32 pixels wide, 40 becomes 31.
            const int x = std::clamp(static_cast<int>(wanted.hot_spot.x), 0, image->w - 1);
            const int y = std::clamp(static_cast<int>(wanted.hot_spot.y), 0, image->h - 1);
            next = SDL_CreateColorCursor(image, x, y);
            SDL_FreeSurface(image);
        }
    SDL_SetCursor(next ? next : SDL_GetDefaultCursor());
    // The old cursor is freed only once another has taken its place.
    if (cursor_)
        SDL_FreeCursor(cursor_);
    cursor_ = next;
}

} // namespace desktop
