/*
 * Drives the popup's swipe carousel in a whole running game and checks where it comes to rest. The
 * fixture serves the feed, opens the popup and turns presses, moves and releases into drags; the
 * tests then compare the scroll value, the registry's current place and the look of the nodes.
 * Places count from 0 and lie 0.25 of the scrollbar apart, while node names such as game1 count
 * from 1. Waits are given either in frames or, through run(), in seconds.
 */
#include "PromotionGame.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "engine/ScrollView.hpp"
#include "promotion/Android_Game_Popup.hpp"
#include "promotion/swipe.hpp"

#include <gtest/gtest.h>

namespace promotion::test {
namespace {

constexpr const char* kView = "Game_Popup/Scroll View";
constexpr const char* kContent = "Game_Popup/Scroll View/Viewport/Content";
// The demo's viewport centre, where drags begin, with the popup shown at local y 0.
constexpr engine::Vec2 kCentre{0, 30};

// The demo with its popup loaded from a spreadsheet and opened once (from the title).
struct Carousel {
    // Answers have to be registered before the frames that load them. EXPECT is used because a
    // fatal gtest assertion cannot return from a constructor, so a failed load is reported and the
    // test runs on.
    Carousel() {
        g.web().serve(g.popup_sheet(), popup_spreadsheet("GoogleJson"));
        g.serve_icons();
        g.harness->frames(20);
        EXPECT_TRUE(g.registry().popup_loaded);
        open();
    }
    void open() {
        global().popup_open();
        g.harness->run(3);
    }
    // No time is run after closing, so the tests can check that the popup has moved at once.
    void close() { g.harness->component<Android_Game_Popup>("Game_Popup")->popup_close_fun(); }
    // Press at the viewport's centre, move by dx in `steps` frames, release, let it settle.
    void drag(float dx, int steps = 4) {
        g.harness->press_at(kCentre);
        // With dx -100 and 4 steps the pointer goes to -25, -50, -75 and -100 from the centre; the
        // release repeats the last point and adds no travel.
        for (int i = 1; i <= steps; ++i)
            g.harness->move_at(
                {kCentre.x + dx * static_cast<float>(i) / static_cast<float>(steps), kCentre.y});
        g.harness->release_at({kCentre.x + dx, kCentre.y});
        g.harness->run(3);
    }
    core::Global& global() { return *core::Global::find(g.harness->game()); }
    float value() { return g.harness->component<engine::ScrollView>(kView)->value(); }
    int level() { return g.registry().popup_current_level; }

    PromotionGame g;
};

TEST(PromotionCarousel, TheFirstOpeningSettlesOnTheFirstPlaceLaterOnesOnTheThird) {
    Carousel c;
    EXPECT_EQ(c.level(), 0);
    EXPECT_NEAR(c.value(), 0, 0.01);
    EXPECT_EQ(c.g.harness->find("Game_Popup/Game_Type")->text()->text, "Game 1");
    c.close();
    EXPECT_FLOAT_EQ(c.g.harness->find("Game_Popup")->local_position().y, 800);
    EXPECT_TRUE(c.g.harness->find("Title")->active_self()) << "closed before any room";
    c.open();
    EXPECT_EQ(c.level(), 2);
    EXPECT_NEAR(c.value(), 0.5, 0.01);
    EXPECT_EQ(c.g.harness->find("Game_Popup/Game_Type")->text()->text, "Game 3");
}

TEST(PromotionCarousel, DragsBelowTheStepSnapBackLongerOnesMoveOnePlace) {
    struct Case {
        float dx;     // pointer travel in world units (1600 units = the whole scrollbar)
        int expected; // the place centred afterwards, from place 0
    };
    // Halfway between places 0 and 1 is 0.125. The -100 drag ends short of it and would fall back
    // by distance alone, so it proves the step rule; -300 reaches 0.1875, already nearer to place
    // 1, and must not be pushed on to place 2.
    for (const Case& k : {Case{-20, 0},    // 0.0125 of the scrollbar: snaps back
                          Case{-100, 1},   // 0.0625, the caption unchanged: one place on
                          Case{-300, 1},   // crosses into the next place: only snaps there
                          Case{150, 0}}) { // towards lower values from the first place
        Carousel c;
        c.drag(k.dx);
        EXPECT_EQ(c.level(), k.expected) << "drag " << k.dx;
        EXPECT_NEAR(c.value(), 0.25f * static_cast<float>(k.expected), 0.02) << "drag " << k.dx;
    }
}

TEST(PromotionCarousel, TheCentredPlacesDotStandsOutAndFarPlacesShrink) {
    Carousel c;
    const auto& colours = c.g.harness->component<swipe>(kContent)->colors;
    // Fatal, because the next lines index both entries: 1 for the centred place's dot, 0 for the
    // others.
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(c.g.harness->find("Game_Popup/dots/dot0")->sprite()->color, colours[1]);
    EXPECT_EQ(c.g.harness->find("Game_Popup/dots/dot3")->sprite()->color, colours[0]);
    EXPECT_GT(c.g.harness->find("Game_Popup/dots/dot0")->local_scale().x, 1.1f);
    EXPECT_LT(c.g.harness->find("Game_Popup/dots/dot3")->local_scale().x, 0.9f);
    const std::string places = std::string(kContent) + "/";
    EXPECT_NEAR(c.g.harness->find(places + "game1")->local_scale().x, 1, 0.01);
    EXPECT_NEAR(c.g.harness->find(places + "game2")->local_scale().x, 0.5, 0.02);
    EXPECT_NEAR(c.g.harness->find(places + "game2/game_icon")->sprite()->color.a, 0.5, 0.02);
}

TEST(PromotionCarousel, ThePageDotsGlideToTheirPlace) {
    Carousel c;
    c.g.harness->tap("Game_Popup/dots/dot3");
    c.g.harness->run(3);
    EXPECT_EQ(c.level(), 3);
}

TEST(PromotionCarousel, ClosingFromACompletionScreenBringsBackItsButton) {
    Carousel c;
    // Set by hand so that closing sees a room as entered, without playing up to the completion
    // screen.
    c.g.registry().Bg_Entered = true;
    c.g.harness->find("GameComplete")->set_active(true);
    c.close();
    EXPECT_TRUE(c.g.harness->find("GameComplete/pop_up_btn")->active_self());
    EXPECT_FALSE(c.g.harness->find("Bg1")->active_self()) << "the room stays hidden";
}

TEST(PromotionCarousel, AHiddenPopupTakesNoCloseNorTap) {
    Carousel c;
    c.close();
    c.g.registry().Bg_Entered = true;
    c.g.registry().zoom = true; // a close-up is open over the hidden room
    c.g.harness->find("Bg1")->set_active(false);
    c.close();
    EXPECT_FALSE(c.g.harness->find("Bg1")->active_self()) << "no room over the close-up";
    // With place 0 centred, item 1 would open its link if the popup were shown, so only its being
    // hidden can refuse this tap.
    c.g.registry().popup_current_level = 0;
    c.g.harness->component<Android_Game_Popup>("Game_Popup")->ItemClicked(1);
    EXPECT_TRUE(c.g.harness->app().opened_urls.empty());
}

TEST(PromotionCarousel, OpeningWaitsWhileACloseUpIsOpen) {
    Carousel c;
    c.close();
    c.g.registry().zoom = true;
    c.global().popup_open();
    // Stops just short of the 3 s retry; the later 0.7 s brings the total to 3.6 s, past the retry
    // and long enough for the popup to arrive.
    c.g.harness->run(2.9f);
    EXPECT_FLOAT_EQ(c.g.harness->find("Game_Popup")->local_position().y, 800);
    c.g.registry().zoom = false;
    c.g.harness->run(0.7f);
    EXPECT_FLOAT_EQ(c.g.harness->find("Game_Popup")->local_position().y, 0) << "the 3 s retry";
}

} // namespace
} // namespace promotion::test
