#ifdef FW_HAS_DESKTOP

#include "backends/desktop/FrameCapture.hpp"

#include "backends/desktop/Pictures.hpp"
#include "backends/desktop/SceneRenderer.hpp"
#include "backends/desktop/Texts.hpp"
#include "backends/headless/Harness.hpp"
#include "desktop/SoftwareWindow.hpp"
#include "desktop/TestWindow.hpp"
#include "engine/Game.hpp"
#include "engine/NodeRef.hpp"
#include "engine/PictureStore.hpp"
#include "engine/RenderParts.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

namespace desktop {
namespace {

// A software renderer on SDL's dummy display, a game on the window test's title screen, and
// the pieces of the window that draw it and capture it.
class Drawing : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(renderer_, nullptr) << window_.error();
        SDL_RenderSetLogicalSize(renderer_, 1280, 720);
        headless::Harness::Options o;
        o.data_folder = testing_support::fresh_test_folder();
        harness_ = std::make_unique<headless::Harness>(game::game_classes(), o);
        const auto folder = std::filesystem::path(FW_FIXTURES) / "desktop";
        ASSERT_TRUE(harness_->load(folder / "title.json"));
        harness_->frame();
        pictures_ = std::make_unique<Pictures>(renderer_, folder, harness_->log());
        texts_ = std::make_unique<Texts>(renderer_, kTestFont, harness_->log());
        scene_ = std::make_unique<SceneRenderer>(renderer_, *pictures_, *texts_);
        capture_ =
            std::make_unique<FrameCapture>(renderer_, *pictures_, o.data_folder, harness_->log());
    }
    void draw() {
        scene_->collect(harness_->game());
        scene_->draw(harness_->game());
    }
    void ask(int& answers, int& height) {
        capture_->capture([&](const platform::CapturedFrame& frame) {
            ++answers;
            height = frame.height;
        });
    }

    // Before everything that draws with its renderer, so that it goes after them.
    SoftwareWindow window_{1280, 720};
    SDL_Renderer* renderer_ = window_.renderer();
    std::unique_ptr<headless::Harness> harness_;
    std::unique_ptr<Pictures> pictures_;
    std::unique_ptr<Texts> texts_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<FrameCapture> capture_;
};

TEST_F(Drawing, TheSignatureChangesOnlyWhenTheSceneLooksDifferent) {
    const auto first = scene_->collect(harness_->game());
    harness_->frames(5);
    EXPECT_EQ(scene_->collect(harness_->game()), first) << "an idle title screen is not redrawn";
    engine::NodeRef mark = harness_->find("Title/found_mark");
    ASSERT_NE(mark, nullptr);
    mark->image()->fill_amount = 0.75f;
    const auto filled = scene_->collect(harness_->game());
    EXPECT_NE(filled, first);
    mark->set_local_position({10, 0, 0});
    EXPECT_NE(scene_->collect(harness_->game()), filled);
    mark->set_active(false);
    EXPECT_NE(scene_->collect(harness_->game()), filled);
}

TEST_F(Drawing, ACaptureReadsTheFrameOnceAndReusesItWhileNothingChanged) {
    constexpr double kRead = 10; // seconds on the run's clock of the first read
    constexpr double kFrame = 1.0 / 60;
    int answers = 0, height = 0;
    EXPECT_FALSE(capture_->wants_read_back(kRead)) << "nothing asked";
    ask(answers, height);
    ASSERT_TRUE(capture_->wants_read_back(kRead));
    draw();
    capture_->read_back(kRead);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(height, 720);
    EXPECT_EQ(capture_->generation(), 1u);

    // Asked every frame of an unchanged screen, long after: answered from the kept frame.
    for (int frame = 1; frame <= 3; ++frame) {
        ask(answers, height);
        EXPECT_FALSE(capture_->wants_read_back(kRead + frame));
        capture_->answer_from_kept(kRead + frame);
    }
    EXPECT_EQ(answers, 4);
    EXPECT_EQ(capture_->generation(), 1u);

    // A change is read anew, but not sooner than the interval after the last read.
    draw();
    capture_->read_back(kRead + 4);
    capture_->scene_changed();
    ask(answers, height);
    const double soon = kRead + 4 + kFrame;
    EXPECT_FALSE(capture_->wants_read_back(soon));
    capture_->answer_from_kept(soon);
    EXPECT_EQ(answers, 5);
    capture_->scene_changed();
    ask(answers, height);
    const double later = kRead + 4 + FrameCapture::kMinReadInterval + kFrame;
    EXPECT_TRUE(capture_->wants_read_back(later));
    capture_->answer_from_kept(later);
    EXPECT_EQ(answers, 5) << "a read is due: the request waits for it";
    draw();
    capture_->read_back(later);
    EXPECT_EQ(answers, 6);
    EXPECT_EQ(capture_->generation(), 3u);
}

TEST_F(Drawing, APictureFileChangedSinceTheReadIsReadAnew) {
    engine::Game& game = harness_->game();
    pictures_->set_fetched(&game.pictures());
    int answers = 0, height = 0;
    ask(answers, height);
    draw();
    capture_->read_back(10);
    ask(answers, height);
    EXPECT_FALSE(capture_->wants_read_back(11)) << "nothing changed";

    game.pictures().file_changed("title.svg");
    ASSERT_TRUE(pictures_->catch_up());
    EXPECT_TRUE(capture_->wants_read_back(11)) << "the screen is drawn with the edited picture";
    capture_->answer_from_kept(11);
    EXPECT_EQ(answers, 1) << "not answered with the frame of the old picture";
    draw();
    capture_->read_back(11);
    EXPECT_EQ(answers, 2);
    ask(answers, height);
    EXPECT_FALSE(capture_->wants_read_back(12)) << "once";
}

TEST_F(Drawing, TheCapturedFrameHoldsWhatWasDrawn) {
    draw();
    SDL_Surface* frame = FrameCapture::read_frame(renderer_);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->w, 1280);
    const auto pixel = [&](int x, int y) {
        Uint8 r = 0, g = 0, b = 0, a = 0;
        const auto* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
        SDL_GetRGBA(*reinterpret_cast<const Uint32*>(row + x * 4), frame->format, &r, &g, &b, &a);
        return std::vector<int>{r, g, b};
    };
    EXPECT_EQ(pixel(300, 300), (std::vector<int>{192, 48, 32})) << "the title panel";
    EXPECT_EQ(pixel(1040, 510), (std::vector<int>{255, 0, 255})) << "the missing picture";
    SDL_FreeSurface(frame);
}

// A window of another shape shows the canvas letterboxed at a scale that rounds: the read
// gives the canvas's pixels and stays within the frame (a write past it corrupts the heap,
// which the sanitizer builds see at once, and the C library at the latest when it is freed).
void read_letterboxed(TestWindow::Drawing drawing) {
    TestWindow window(1280, 720, drawing);
    SDL_Renderer* renderer = window.renderer();
    ASSERT_NE(renderer, nullptr) << window.error();
    SDL_RenderSetLogicalSize(renderer, 1280, 720);
    const int sizes[][2] = {{1000, 700}, {999, 561}, {1366, 700}, {641, 480}, {1280, 721}};
    for (const auto& size : sizes) {
        SDL_SetWindowSize(window.window(), size[0], size[1]);
        SDL_SetRenderDrawColor(renderer, 20, 40, 60, 255);
        SDL_RenderClear(renderer);
        SDL_Surface* frame = FrameCapture::read_frame(renderer);
        ASSERT_NE(frame, nullptr) << size[0] << "x" << size[1];
        EXPECT_LE(frame->w, size[0]);
        EXPECT_LE(frame->h, size[1]);
        EXPECT_LE(std::abs(frame->w * 720 - frame->h * 1280), 2 * 1280) << "the canvas's shape";
        // SDL rounds the viewport its own way: the frame may have one row or column at its
        // edges that the read left black, but everything within is the canvas.
        const auto blue_at = [&](int x, int y) {
            const auto* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(*reinterpret_cast<const Uint32*>(row + x * 4), frame->format, &r, &g, &b,
                        &a);
            return b;
        };
        EXPECT_EQ(blue_at(1, 1), 60) << size[0] << "x" << size[1];
        EXPECT_EQ(blue_at(frame->w - 2, frame->h - 2), 60) << size[0] << "x" << size[1];
        SDL_FreeSurface(frame);
    }
}

TEST(FrameRead, ALetterboxedFrameIsReadWithinItsPixels) {
    read_letterboxed(TestWindow::Drawing::Software);
#ifdef FW_TEST_GL
    read_letterboxed(TestWindow::Drawing::Gl);
#endif
}

// A panel sprite with a sorting order, then an image and a sprite in later siblings: the image
// has no order of its own and stays on the panel drawn before it; a sprite of a lower order
// goes under the panel whatever its place in the tree.
TEST_F(Drawing, PartsWithoutAnOrderStayOnThePanelBeforeThem) {
    engine::Game& game = harness_->game();
    engine::NodeRef group = game.create_node("group", *game.root());
    engine::NodeRef panel = game.create_node("panel", group);
    panel.add_sprite().sorting_order = 50;
    panel.sprite()->size = {200, 200};
    engine::NodeRef mark = game.create_node("mark", group);
    mark.set_local_position({-50, 0, 0});
    mark.add_image().color = {0, 1, 0, 1};
    engine::NodeRef under = game.create_node("under", group);
    under.set_local_position({50, 0, 0});
    under.add_sprite().color = {1, 0, 0, 1};
    under.sprite()->sorting_order = 49;
    draw();
    SDL_Surface* frame = FrameCapture::read_frame(renderer_);
    ASSERT_NE(frame, nullptr);
    const auto pixel = [&](int x, int y) {
        Uint8 r = 0, g = 0, b = 0, a = 0;
        const auto* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
        SDL_GetRGBA(*reinterpret_cast<const Uint32*>(row + x * 4), frame->format, &r, &g, &b, &a);
        return std::vector<int>{r, g, b};
    };
    EXPECT_EQ(pixel(640 - 50, 360), (std::vector<int>{0, 255, 0})) << "the image on the panel";
    EXPECT_EQ(pixel(640 + 75, 360), (std::vector<int>{255, 255, 255})) << "the sprite under it";
    SDL_FreeSurface(frame);
}

TEST_F(Drawing, AFileCaptureIsWrittenWithTheNextRead) {
    capture_->capture_to_file("SomeLevel");
    ASSERT_TRUE(capture_->wants_read_back(0));
    draw();
    capture_->read_back(0);
    const auto file = harness_->app().data_folder() / "SomeLevel";
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    EXPECT_FALSE(capture_->wants_read_back(1));
}

} // namespace
} // namespace desktop

#endif
