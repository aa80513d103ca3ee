#pragma once

#ifdef FW_HAS_DESKTOP

// What the window's drawing tests share: SDL's software renderer on its dummy display, at the
// game's size, a game in a harness, and the pieces of the window that draw the game's scene.
// A test loads its scene into `harness_`, then calls start_drawing with the pictures' folder.

#include "backends/desktop/Pictures.hpp"
#include "backends/desktop/SceneRenderer.hpp"
#include "backends/desktop/Texts.hpp"
#include "backends/headless/Harness.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <memory>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

namespace desktop {

class SoftwareWindow : public ::testing::Test {
  protected:
    static constexpr int kWidth = 1280, kHeight = 720;

    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
        headless::Harness::Options o;
        o.data_folder = testing_support::fresh_test_folder();
        harness_ = std::make_unique<headless::Harness>(game::game_classes(), o);
    }
    void TearDown() override {
        scene_.reset();
        texts_.reset();
        pictures_.reset();
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void start_drawing(const std::filesystem::path& picture_folder,
                       FrameKeeping keeping = FrameKeeping::Texture) {
        pictures_ = std::make_unique<Pictures>(renderer_, picture_folder, harness_->log());
        texts_ = std::make_unique<Texts>(
            renderer_, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", harness_->log());
        scene_ = std::make_unique<SceneRenderer>(renderer_, *pictures_, *texts_, keeping);
    }
    void draw() { draw_with(*scene_); }
    void draw_with(SceneRenderer& scene) {
        scene.collect(harness_->game());
        scene.draw(harness_->game());
    }
    // The window's pixels as last drawn (ARGB8888, row by row), in `area` or all of them.
    [[nodiscard]] std::vector<Uint32> pixels(SDL_Rect area = {0, 0, kWidth, kHeight}) {
        std::vector<Uint32> out(static_cast<std::size_t>(area.w) * area.h);
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, out.data(),
                                       area.w * 4),
                  0)
            << SDL_GetError();
        return out;
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<headless::Harness> harness_;
    std::unique_ptr<Pictures> pictures_;
    std::unique_ptr<Texts> texts_;
    std::unique_ptr<SceneRenderer> scene_;
};

} // namespace desktop

#endif
