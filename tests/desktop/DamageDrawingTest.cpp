#ifdef FW_HAS_DESKTOP

// The window redraws only where the draw list changed, over the frame it kept: after every
// kind of change a scene makes, its frame must show exactly the pixels of a full redraw.

#include "backends/desktop/Pictures.hpp"
#include "backends/desktop/SceneRenderer.hpp"
#include "backends/desktop/Texts.hpp"
#include "backends/headless/Harness.hpp"
#include "desktop/SoftwareWindow.hpp"
#include "engine/Game.hpp"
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

// Kept in a texture (the GL window) and on the window's own pixels (the software one).
class DamageDrawing : public ::testing::TestWithParam<FrameKeeping> {
  protected:
    static constexpr int kWidth = 1280, kHeight = 720;

    void SetUp() override {
        ASSERT_NE(renderer_, nullptr) << window_.error();
        SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
        headless::Harness::Options o;
        o.data_folder = testing_support::fresh_test_folder();
        harness_ = std::make_unique<headless::Harness>(game::game_classes(), o);
        ASSERT_TRUE(harness_->load_text(R"({"name": "root"})"));
        build_scene();
        const auto folder = std::filesystem::path(FW_FIXTURES) / "desktop";
        pictures_ = std::make_unique<Pictures>(renderer_, folder, harness_->log());
        texts_ = std::make_unique<Texts>(renderer_, kTestFont, harness_->log());
        scene_ = std::make_unique<SceneRenderer>(renderer_, *pictures_, *texts_, GetParam());
        whole_ = std::make_unique<SceneRenderer>(renderer_, *pictures_, *texts_);
    }
    void draw() { draw_with(*scene_); }
    void draw_with(SceneRenderer& scene) {
        scene.collect(harness_->game());
        scene.draw(harness_->game());
    }
    // The window's pixels as last drawn (ARGB8888, row by row).
    [[nodiscard]] std::vector<Uint32> pixels() {
        std::vector<Uint32> out(static_cast<std::size_t>(kWidth) * kHeight);
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(),
                                       kWidth * 4),
                  0)
            << SDL_GetError();
        return out;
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
        draw();
        const std::vector<Uint32> kept = pixels();
        long long area = 0;
        for (const engine::PixelRect& r : scene_->redrawn())
            area += static_cast<long long>(r.w) * r.h;
        redrawn = static_cast<double>(area) / (kWidth * kHeight);
        whole_->forget_frame();
        draw_with(*whole_);
        const std::vector<Uint32> full = pixels();
        std::size_t count = 0;
        for (std::size_t i = 0; i < kept.size(); ++i)
            count += kept[i] != full[i];
        return count;
    }

    // Before everything that draws with its renderer, so that it goes after them.
    SoftwareWindow window_{kWidth, kHeight};
    SDL_Renderer* renderer_ = window_.renderer();
    std::unique_ptr<headless::Harness> harness_;
    std::unique_ptr<Pictures> pictures_;
    std::unique_ptr<Texts> texts_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<SceneRenderer> whole_; // draws every frame whole over the window, to compare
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
    };
    const Find find = [this](const std::string& path) -> engine::Node& { return node(path); };
    for (const Change& change : changes) {
        change.make(harness_->game(), find);
        EXPECT_EQ(differences(redrawn), 0u) << "pixels differ after: " << change.what;
        if (change.small) {
            EXPECT_LT(redrawn, 0.25) << "redrew too much after: " << change.what;
        }
        if (redrawn > 0 && change.small) {
            EXPECT_EQ(scene_->redrew_parts(), GetParam() == FrameKeeping::Window)
                << "only the window's own pixels can go to the screen in parts";
        }
    }
}

// Nothing changed: nothing is redrawn, and the window shows the kept frame again, also over a
// back buffer that a present left with anything in it.
TEST_P(DamageDrawing, AnUnchangedFrameRedrawsNothingAndShowsTheKeptFrame) {
    draw();
    const std::vector<Uint32> first = pixels();
    if (GetParam() == FrameKeeping::Texture) {
        SDL_SetRenderDrawColor(renderer_, 9, 9, 9, 255);
        SDL_RenderClear(renderer_);
    }
    draw();
    EXPECT_TRUE(scene_->redrawn().empty());
    EXPECT_FALSE(scene_->redrew_parts()) << "a present of nothing new sends the whole window";
    EXPECT_TRUE(pixels() == first);
}

// The canvas keeps its size in pixels in a wider window, but lies elsewhere in it.
TEST_P(DamageDrawing, AResizedWindowIsDrawnWhole) {
    draw();
    SDL_SetWindowSize(window_.window(), kWidth + 120, kHeight);
    draw();
    EXPECT_EQ(scene_->redrawn(), (std::vector<engine::PixelRect>{{0, 0, kWidth, kHeight}}));
}

INSTANTIATE_TEST_SUITE_P(Keeping, DamageDrawing,
                         ::testing::Values(FrameKeeping::Texture, FrameKeeping::Window),
                         [](const auto& info) {
                             return info.param == FrameKeeping::Texture ? "InATexture"
                                                                        : "OnTheWindow";
                         });

} // namespace
} // namespace desktop

#endif
