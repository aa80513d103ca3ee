/*
 * Drives a WindowCursor with real SVG files and tells by the width which version of a picture it
 * holds, as each version is written with a width of its own. The order matters: the file is
 * written, its name is given to PictureStore::file_changed(), and the next update() reads it
 * again.
 */
#ifdef FW_HAS_DESKTOP

// The window's cursor under live editing: its picture is read again when the game names the
// file as changed, and only then (or when another picture is named).

#include "backends/desktop/WindowCursor.hpp"

#include "backends/desktop/Pictures.hpp"
#include "desktop/SoftwareWindow.hpp"
#include "desktop/SolidSvg.hpp"
#include "engine/Log.hpp"
#include "engine/PictureStore.hpp"
#include "engine/RenderParts.hpp"
#include "support/TestFolder.hpp"

#include <fstream>
#include <optional>

#include <gtest/gtest.h>

namespace desktop {
namespace {

// Empty when the cursor has no picture, which is how the test recognises the system cursor.
std::optional<int> width_of(const WindowCursor& cursor) {
    const auto size = cursor.picture_size();
    return size ? std::optional<int>(size->width) : std::nullopt;
}

TEST(DesktopCursor, AChangedCursorPictureIsReadAgainAndTheOthersAreNot) {
    // Declared before the pictures and the cursor, so it is destroyed after them and its renderer
    // outlives their use of it.
    const SoftwareWindow window(64, 64);
    ASSERT_NE(window.renderer(), nullptr) << window.error();
    const auto folder = testing_support::fresh_test_folder();
    write_solid_svg(folder / "hand.svg", 20);
    write_solid_svg(folder / "other.svg", 30);
    engine::Log log;
    engine::PictureStore store;
    Pictures pictures(window.renderer(), folder, log);
    WindowCursor cursor(pictures);
    engine::Cursor wanted{"hand.svg", {2, 3}, 1};
    cursor.update(wanted, &store);
    EXPECT_EQ(width_of(cursor), 20);

    write_solid_svg(folder / "hand.svg", 24);
    // Naming a different file shows that changes are matched by name: hand.svg is already 24 wide
    // on disk, yet the cursor stays at 20.
    store.file_changed("other.svg");
    cursor.update(wanted, &store);
    EXPECT_EQ(width_of(cursor), 20) << "kept until the game names its own file";
    store.file_changed("hand.svg");
    cursor.update(wanted, &store);
    EXPECT_EQ(width_of(cursor), 24);

    // Broken in the editor: the system cursor, until mended.
    std::ofstream(folder / "hand.svg") << "<svg";
    store.file_changed("hand.svg");
    cursor.update(wanted, &store);
    EXPECT_EQ(width_of(cursor), std::nullopt);
    write_solid_svg(folder / "hand.svg", 28);
    store.file_changed("hand.svg");
    cursor.update(wanted, &store);
    EXPECT_EQ(width_of(cursor), 28);

    cursor.update(engine::Cursor{}, &store);
    EXPECT_EQ(width_of(cursor), std::nullopt) << "the system cursor again";
    // No change is announced for this file now; wanting another picture is enough to load it.
    cursor.update(engine::Cursor{"other.svg", {}, 1}, &store);
    EXPECT_EQ(width_of(cursor), 30);
}

} // namespace
} // namespace desktop

#endif
