#ifdef FW_HAS_DESKTOP

// The window redraws only where the draw list changed, over the frame it kept: after every
// kind of change a scene makes, its frame must show exactly the pixels of a full redraw. GL
// keeps frames in its back buffer (SDL's offscreen display, the machine's GL driver through
// EGL; not in the sanitizer builds, which keep GPU drivers out); SDL's software renderer
// draws them whole, a picture over the whole window included.

#include "backends/desktop/Pictures.hpp"
#include "backends/desktop/SceneRenderer.hpp"
#include "backends/desktop/Texts.hpp"
#include "backends/headless/Harness.hpp"
#include "desktop/TestWindow.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

namespace desktop {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A window of the game's size and what the game's window draws the scene with.
struct Drawer {
    Drawer(TestWindow::Drawing drawing, FrameKeeping keeping, engine::Log& log)
        : window(kWidth, kHeight, drawing) {
        if (!window.renderer())
            return;
        SDL_RenderSetLogicalSize(window.renderer(), kWidth, kHeight);
        SDL_SetRenderDrawBlendMode(window.renderer(), SDL_BLENDMODE_BLEND);
        pictures = std::make_unique<Pictures>(window.renderer(),
                                              std::filesystem::path(FW_FIXTURES) / "desktop", log);
        texts = std::make_unique<Texts>(window.renderer(), kTestFont, log);
        scene = std::make_unique<SceneRenderer>(window.renderer(), *pictures, *texts, keeping);
    }
    void draw(engine::Game& game) {
        scene->collect(game);
        scene->draw(game);
    }
    // The window's back buffer (ARGB8888, row by row).
    [[nodiscard]] std::vector<Uint32> pixels() const {
        std::vector<Uint32> out(static_cast<std::size_t>(kWidth) * kHeight);
        EXPECT_EQ(SDL_RenderReadPixels(window.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       out.data(), kWidth * 4),
                  0)
            << SDL_GetError();
        return out;
    }

    // Before everything that draws with its renderer, so that it goes after them.
    TestWindow window;
    std::unique_ptr<Pictures> pictures;
    std::unique_ptr<Texts> texts;
    std::unique_ptr<SceneRenderer> scene;
};

struct Setting {
    TestWindow::Drawing drawing;
    FrameKeeping keeping;
    const char* name;
};

// One drawer keeps its frame as the setting says; the other, on a window of its own, draws
// every frame whole as the game always did, to compare with.
void PrintTo(const Setting& setting, std::ostream* out) {
    *out << setting.name;
}

class DamageDrawing : public ::testing::TestWithParam<Setting> {
  protected:
    void SetUp() override {
        ASSERT_NE(kept_.window.renderer(), nullptr) << kept_.window.error();
        ASSERT_NE(whole_.window.renderer(), nullptr) << whole_.window.error();
        headless::Harness::Options o;
        o.data_folder = testing_support::fresh_test_folder();
        harness_ = std::make_unique<headless::Harness>(game::game_classes(), o);
        ASSERT_TRUE(harness_->load_text(R"({"name": "root"})"));
        build_scene();
    }

    engine::Node& add(const std::string& name, engine::Vec3 at, engine::Node* parent = nullptr) {
        engine::Game& game = harness_->game();
        engine::Node& n = game.create_node(name, parent ? *parent : *game.root());
        n.set_local_position(at);
        return n;
    }
    engine::Sprite& add_sprite(const std::string& name, engine::Vec3 at, int order,
                               engine::Vec2 size, const std::string& picture = "") {
        engine::Sprite& s = add(name, at, group_).add_sprite();
        s.sorting_order = order;
        s.size = size;
        s.picture = picture;
        return s;
    }
    // Pictures, plain shapes, a mask, a text, a fill, a line and a burst, overlapping.
    void build_scene() {
        group_ = &add("group", {});
        add_sprite("back", {}, 0, {1000, 600}, "title.svg");
        add_sprite("mover", {-200, 0, 0}, 2, {150, 150}, "mark.svg");
        add_sprite("spinner", {0, 50, 0}, 3, {260, 70}).color = {0.2f, 0.6f, 1, 0.8f};
        add_sprite("twin", {60, 80, 0}, 3, {120, 120}).color = {0.9f, 0.3f, 0.5f, 1};
        add_sprite("overlay", {-120, 40, 0}, 4, {200, 200}).color = {1, 1, 0, 0.5f};
        add_sprite("masked", {250, -100, 0}, 6, {300, 300}, "mark.svg").mask_interaction =
            engine::MaskInteraction::VisibleInsideMask;
        engine::SpriteMask& mask = add("mask", {250, -100, 0}, group_).add_sprite_mask();
        mask.size = {160, 160};
        mask.back_order = 5;
        mask.front_order = 6;
        engine::TextLabel& label = add("label", {0, -220, 0}, group_).add_text();
        label.text = "Fernwick";
        label.size = {300, 60};
        label.font_size = 40;
        label.color = {1, 1, 1, 1};
        engine::UiImage& gauge = add("gauge", {400, 200, 0}, group_).add_image();
        gauge.size = {120, 120};
        gauge.fill_amount = 0.3f;
        gauge.color = {0, 1, 0, 1};
        engine::LineStrip& line = add("line", {}, group_).add_line();
        line.points = {{-500, -300, 0}, {-300, -200, 0}};
        line.start_width = line.end_width = 8;
        engine::ParticleEmitter& burst = add("burst", {-400, 200, 0}, group_).add_particles();
        burst.play();
        burst.elapsed = 0.1f;
    }
    engine::Node& node(const std::string& path) { return *harness_->find("group/" + path); }

    // The number of pixels where the kept frame, brought up to date, differs from a frame
    // drawn whole; `redrawn` gets the share of the window the kept frame redrew.
    std::size_t differences(double& redrawn) {
        kept_.draw(harness_->game());
        long long area = 0;
        for (const engine::PixelRect& r : kept_.scene->redrawn())
            area += static_cast<long long>(r.w) * r.h;
        redrawn = static_cast<double>(area) / (kWidth * kHeight);
        whole_.draw(harness_->game());
        const std::vector<Uint32> kept = kept_.pixels();
        const std::vector<Uint32> full = whole_.pixels();
        std::size_t count = 0;
        for (std::size_t i = 0; i < kept.size(); ++i)
            count += kept[i] != full[i];
        return count;
    }

    engine::Log log_;
    Drawer kept_{GetParam().drawing, GetParam().keeping, log_};
    Drawer whole_{GetParam().drawing, FrameKeeping::None, log_};
    std::unique_ptr<headless::Harness> harness_;
    engine::Node* group_ = nullptr;
};

using Find = std::function<engine::Node&(const std::string&)>;

struct Change {
    const char* what;
    void (*make)(engine::Game&, const Find&);
    bool small; // redrawn in a small part of the window
};

TEST_P(DamageDrawing, AKeptFrameRedrawnWhereItChangedMatchesAFullRedraw) {
    double redrawn = 0;
    ASSERT_EQ(differences(redrawn), 0u);
    EXPECT_EQ(redrawn, 1.0) << "the first frame is drawn whole";
    const Change changes[] = {
        {"nothing", [](engine::Game&, const Find&) {}, true},
        {"a sprite moves",
         [](engine::Game&, const Find& n) {
             n("mover").set_local_position({-180.4f, 13.7f, 0});
         },
         true},
        {"a sprite pulses",
         [](engine::Game&, const Find& n) {
             n("mover").set_local_scale({1.1f, 1.1f, 1});
         },
         true},
        {"a sprite rotates",
         [](engine::Game&, const Find& n) {
             n("spinner").set_local_euler({0, 0, 33});
         },
         true},
        {"a sprite appears",
         [](engine::Game& game, const Find& n) {
             engine::Node& newcomer = game.create_node("newcomer", n("spinner"));
             newcomer.set_local_position({30, -60, 0});
             newcomer.add_sprite().color = {1, 0, 0, 1};
             newcomer.sprite()->sorting_order = 5;
         },
         true},
        {"a sprite disappears",
         [](engine::Game&, const Find& n) { n("overlay").set_active(false); }, true},
        {"two overlapping sprites trade places in the tree",
         [](engine::Game&, const Find& n) {
             n("twin").set_sibling_index(n("spinner").sibling_index());
         },
         true},
        {"a sprite goes under another by its order",
         [](engine::Game&, const Find& n) { n("twin").sprite()->sorting_order = 1; }, true},
        {"the mask moves",
         [](engine::Game&, const Find& n) {
             n("mask").set_local_position({220, -70, 0});
         },
         true},
        {"a colour fades",
         [](engine::Game&, const Find& n) { n("spinner").sprite()->color.a = 0.4f; }, true},
        {"a text grows to two lines",
         [](engine::Game&, const Find& n) {
             n("label").text()->text = "Fernwick Lodge Escape, the hall";
         },
         true},
        {"a fill grows",
         [](engine::Game&, const Find& n) { n("gauge").image()->fill_amount = 0.8f; }, true},
        {"a picture changes",
         [](engine::Game&, const Find& n) { n("mover").sprite()->picture = "title.svg"; }, true},
        {"a burst flies on",
         [](engine::Game&, const Find& n) { n("burst").particles()->elapsed = 0.3f; }, true},
        {"a line bends",
         [](engine::Game&, const Find& n) {
             n("line").line()->points[1] = {-250, -150, 0};
         },
         true},
        {"a sprite leaves the screen",
         [](engine::Game&, const Find& n) {
             n("twin").set_local_position({700, 80, 0});
         },
         true},
        {"everything moves",
         [](engine::Game& game, const Find&) {
             game.root()->find("group")->set_local_position({35.5f, -20.25f, 0});
         },
         false},
        {"a picture grows to fill the window",
         [](engine::Game& game, const Find& n) {
             game.root()->find("group")->set_local_position({});
             n("back").sprite()->size = {kWidth, kHeight};
         },
         false},
    };
    const bool keeps = GetParam().keeping != FrameKeeping::None;
    const Find find = [this](const std::string& path) -> engine::Node& { return node(path); };
    for (const Change& change : changes) {
        change.make(harness_->game(), find);
        EXPECT_EQ(differences(redrawn), 0u) << "pixels differ after: " << change.what;
        if (!keeps) {
            EXPECT_EQ(redrawn, 1.0) << "drawn in parts after: " << change.what;
            EXPECT_TRUE(kept_.scene->redrew_whole()) << change.what;
        } else if (change.small) {
            EXPECT_LT(redrawn, 0.25) << "redrew too much after: " << change.what;
            EXPECT_FALSE(kept_.scene->redrew_whole()) << change.what;
        }
    }
}

// Nothing changed: a kept frame redraws nothing and stays as it was; else the frame is drawn
// whole again.
TEST_P(DamageDrawing, AnUnchangedFrameRedrawsNothingAndShowsTheKeptFrame) {
    kept_.draw(harness_->game());
    const std::vector<Uint32> first = kept_.pixels();
    kept_.draw(harness_->game());
    if (GetParam().keeping == FrameKeeping::None) {
        EXPECT_EQ(kept_.scene->redrawn(),
                  (std::vector<engine::PixelRect>{{0, 0, kWidth, kHeight}}));
    } else {
        EXPECT_TRUE(kept_.scene->redrawn().empty());
        EXPECT_FALSE(kept_.scene->redrew_whole()) << "nothing needs to go to the screen";
    }
    EXPECT_TRUE(kept_.pixels() == first);
}

// The canvas keeps its size in pixels in a wider window, but lies elsewhere in it.
TEST_P(DamageDrawing, AResizedWindowIsDrawnWhole) {
    kept_.draw(harness_->game());
    SDL_SetWindowSize(kept_.window.window(), kWidth + 120, kHeight);
    kept_.draw(harness_->game());
    EXPECT_EQ(kept_.scene->redrawn(), (std::vector<engine::PixelRect>{{0, 0, kWidth, kHeight}}));
    EXPECT_TRUE(kept_.scene->redrew_whole());
}

const Setting kSettings[] = {
#ifdef FW_TEST_GL
    {TestWindow::Drawing::Gl, FrameKeeping::BackBuffer, "GlInTheBackBuffer"},
#endif
    {TestWindow::Drawing::Software, FrameKeeping::None, "SoftwareWhole"},
};

INSTANTIATE_TEST_SUITE_P(Keeping, DamageDrawing, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace desktop

#endif
