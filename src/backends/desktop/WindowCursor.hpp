#pragma once

// The window's mouse cursor: the picture the game names (engine::Cursor) with its hot spot, or
// the system cursor while the game names none or the picture cannot be read. The picture is
// read once, and again when the game names another one or names its file as changed (live
// editing: PictureStore::changed_files), so an edited cursor shows at once.

#include "platform/PictureSizes.hpp"

#include <cstddef>
#include <optional>
#include <string>

struct SDL_Cursor;

namespace engine {
struct Cursor;
class PictureStore;
} // namespace engine

namespace desktop {

class Pictures;

class WindowCursor {
  public:
    explicit WindowCursor(Pictures& pictures) : pictures_(pictures) {}
    // Leaves the system cursor.
    ~WindowCursor();
    WindowCursor(const WindowCursor&) = delete;
    WindowCursor& operator=(const WindowCursor&) = delete;

    // Shows the cursor the game asks for; `store` (null: none) lists the files that changed.
    void update(const engine::Cursor& wanted, const engine::PictureStore* store);
    // The size of the picture last read for the cursor; none while the game names none or the
    // picture cannot be read. (A display without cursors, SDL's dummy one, shows the system
    // cursor whatever was read.)
    [[nodiscard]] std::optional<platform::PixelSize> picture_size() const { return size_; }

  private:
    [[nodiscard]] bool changed_since(const engine::PictureStore* store);
    void show(const engine::Cursor& wanted);

    Pictures& pictures_;
    std::string picture_;
    std::size_t changes_seen_ = 0; // of the store's changed_files()
    std::optional<platform::PixelSize> size_;
    SDL_Cursor* cursor_ = nullptr;
};

} // namespace desktop
