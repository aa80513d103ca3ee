#ifdef FW_HAS_DESKTOP

// The lodge's inventory bar as the window draws it: however many items are held, only the
// slots between the scroll arrows show, the arrows stay clear, and a scroll step moves the
// column by one whole slot.

#include "app/GameRun.hpp"
#include "backends/desktop/Pictures.hpp"
#include "backends/desktop/SceneRenderer.hpp"
#include "backends/desktop/Texts.hpp"
#include "backends/headless/Harness.hpp"
#include "core/Registry.hpp"
#include "desktop/SoftwareWindow.hpp"
#include "engine/NodeRef.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace desktop {
namespace {

const std::filesystem::path kGameFolder = app::game_folder();

class InventoryBarDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(renderer_, nullptr) << window_.error();
        headless::Harness::Options o;
        o.data_folder = testing_support::fresh_test_folder();
        harness_ = std::make_unique<headless::Harness>(game::game_classes(), o);
        ASSERT_TRUE(harness_->load(kGameFolder / "scene.json"));
        harness_->run(0.2);
        ASSERT_TRUE(harness_->tap("Title/Play_Page/Play"));
        ASSERT_TRUE(harness_->tap("Title/inst/Start"));
        harness_->run(0.5);
        pictures_ = std::make_unique<Pictures>(renderer_, kGameFolder, harness_->log());
        texts_ = std::make_unique<Texts>(renderer_, kTestFont, harness_->log());
        scene_ = std::make_unique<SceneRenderer>(renderer_, *pictures_, *texts_);
    }
    // Takes item k as a collectable does: appended to the list, then the bar grows.
    void take(int item) {
        harness_->game().shared<core::Registry>().inv_arr.push_back(item);
        ASSERT_TRUE(harness_->find("inventory")->call("add_btn1"));
        harness_->run(1.1);
    }
    // The canvas pixels of the bar below its window, down arrow included.
    std::vector<Uint32> below_the_window() {
        scene_->collect(harness_->game());
        scene_->draw(harness_->game());
        const SDL_Rect area{0, 640, 120, 80};
        std::vector<Uint32> pixels(static_cast<std::size_t>(area.w * area.h));
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       area.w * 4),
                  0)
            << SDL_GetError();
        return pixels;
    }
    [[nodiscard]] std::vector<engine::NodeRef> slots() const {
        std::vector<engine::NodeRef> out;
        for (engine::NodeRef slot : harness_->find("inventory/Boxes")->children())
            if (!slot->is_destroying())
                out.push_back(slot);
        return out;
    }

    // Before everything that draws with its renderer, so that it goes after them.
    SoftwareWindow window_{1280, 720};
    SDL_Renderer* renderer_ = window_.renderer();
    std::unique_ptr<headless::Harness> harness_;
    std::unique_ptr<Pictures> pictures_;
    std::unique_ptr<Texts> texts_;
    std::unique_ptr<SceneRenderer> scene_;
};

TEST_F(InventoryBarDrawing, SlotsPastTheWindowAreNotDrawnOverTheArrow) {
    take(1);
    take(2);
    const std::vector<Uint32> six_slots = below_the_window();
    take(3);
    ASSERT_EQ(slots().size(), 7u);
    EXPECT_LT(slots().front()->world_position().y,
              harness_->find("inventory/i_btn/ipanel_down")->world_position().y)
        << "the oldest slot stands past the down arrow";
    EXPECT_TRUE(below_the_window() == six_slots) << "a seventh slot is drawn over the down arrow";
}

TEST_F(InventoryBarDrawing, AScrollStepMovesTheColumnByOneSlot) {
    for (int item : {1, 2, 3})
        take(item);
    const std::vector<engine::NodeRef> column = slots();
    const float pitch = column[1]->world_position().y - column[0]->world_position().y;
    const float oldest = column[0]->world_position().y;
    ASSERT_TRUE(harness_->tap("inventory/i_btn/ipanel_down"));
    harness_->run(0.7);
    EXPECT_NEAR(pitch, 96.8f, 0.01f);
    EXPECT_NEAR(column[0]->world_position().y, oldest + pitch, 0.01f);
    ASSERT_TRUE(harness_->tap("inventory/i_btn/ipanel_up"));
    harness_->run(0.7);
    EXPECT_NEAR(column[0]->world_position().y, oldest, 0.01f);
}

} // namespace
} // namespace desktop

#endif
