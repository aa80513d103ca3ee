#ifdef FW_HAS_DESKTOP

// The window's pictures under live editing: a file the game names as changed is loaded again
// at its next draw; the others keep their textures.

#include "backends/desktop/Pictures.hpp"

#include "desktop/SoftwareWindow.hpp"
#include "desktop/SolidSvg.hpp"
#include "engine/Log.hpp"
#include "engine/PictureStore.hpp"
#include "support/TestFolder.hpp"

#include <fstream>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

namespace desktop {
namespace {

int width_of(SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    return w;
}

TEST(DesktopPictures, AChangedFileIsLoadedAgainAtItsNextDraw) {
    const SoftwareWindow window(64, 64);
    SDL_Renderer* renderer = window.renderer();
    ASSERT_NE(renderer, nullptr) << window.error();
    const auto folder = testing_support::fresh_test_folder();
    write_solid_svg(folder / "a.svg", 20);
    write_solid_svg(folder / "b.svg", 30);
    engine::Log log;
    engine::PictureStore store;
    Pictures pictures(renderer, folder, log);
    pictures.set_fetched(&store);
    SDL_Texture* b = pictures.get("b.svg");
    EXPECT_EQ(width_of(pictures.get("a.svg")), 20);
    EXPECT_FALSE(pictures.catch_up()) << "nothing changed yet";

    write_solid_svg(folder / "a.svg", 40);
    EXPECT_EQ(width_of(pictures.get("a.svg")), 20) << "kept until the game names it";
    store.file_changed("a.svg");
    EXPECT_TRUE(pictures.catch_up());
    EXPECT_EQ(width_of(pictures.get("a.svg")), 40);
    EXPECT_EQ(pictures.get("b.svg"), b);
    EXPECT_FALSE(pictures.catch_up()) << "each change is dealt with once";

    // Broken in the editor, then mended: warned again, and drawn again once mended.
    std::ofstream(folder / "a.svg") << "<svg";
    store.file_changed("a.svg");
    ASSERT_TRUE(pictures.catch_up());
    EXPECT_EQ(pictures.get("a.svg"), pictures.placeholder());
    write_solid_svg(folder / "a.svg", 50);
    store.file_changed("a.svg");
    ASSERT_TRUE(pictures.catch_up());
    EXPECT_EQ(width_of(pictures.get("a.svg")), 50);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "a.svg"));
}

} // namespace
} // namespace desktop

#endif
