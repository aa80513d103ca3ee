// Global's every-frame upkeep of the view buttons, its shared operations and the puzzle test
// overlay.

#include "CoreGame.hpp"
#include "core/CoreClasses.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "support/TestGame.hpp"

#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

namespace core::test {
namespace {

// The first five flags are the input, the last two the visibility expected after one frame.
struct UpkeepCase {
    const char* name;
    bool zoom, inner_open, Bg_Entered, popup_loaded, testing;
    bool popup_button_shown, close_shown;
};

class CoreUpkeep : public ::testing::TestWithParam<UpkeepCase> {};

TEST_P(CoreUpkeep, KeepsTheViewButtonsInStep) {
    const UpkeepCase& c = GetParam();
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    g.global().testing = c.testing;
    Registry& r = g.registry();
    r.zoom = c.zoom;
    r.inner_open = c.inner_open;
    r.Bg_Entered = c.Bg_Entered;
    r.popup_loaded = c.popup_loaded;
    // Both buttons start in the opposite of the expected state, so the case fails if the frame
    // leaves them alone.
    g.node("inventory/pop_up_btn").set_active(!c.popup_button_shown);
    g.node("zoom_container/zoom_close").set_active(!c.close_shown);
    g.harness().frame();

    EXPECT_EQ(g.shown("inventory/pop_up_btn"), c.popup_button_shown);
    EXPECT_EQ(g.shown("zoom_container/zoom_close"), c.close_shown);
    // The scale matters just when the button is shown; a hidden one may have any size.
    if (c.close_shown) {
        EXPECT_EQ(g.node("zoom_container/zoom_close").local_scale(), (engine::Vec3{100, 100, 1}));
    }
}

// The popup button needs a room entered and the popup loaded, with no close-up, inner view or test
// mode. The close button needs a close-up or an inner view, and having both changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Views, CoreUpkeep,
    ::testing::Values(
        // name, zoom, inner, entered, loaded, testing -> popup button, close button
        UpkeepCase{"room_with_popup", false, false, true, true, false, true, false},
        UpkeepCase{"popup_not_loaded", false, false, true, false, false, false, false},
        UpkeepCase{"before_the_first_room", false, false, false, true, false, false, false},
        UpkeepCase{"test_mode", false, false, true, true, true, false, false},
        UpkeepCase{"close_up", true, false, true, true, false, false, true},
        UpkeepCase{"inner_view", false, true, true, true, false, false, true},
        UpkeepCase{"inner_over_close_up", true, true, true, true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoreUpkeep, HidesTheFullScreenPromotionOnceARoomWasEntered) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    g.harness().frame();
    // Seeing the promotion first proves that `Bg_Entered` is what hides it in the next frame.
    EXPECT_TRUE(g.shown("My_Ads/My_Ita"));
    g.registry().Bg_Entered = true;
    g.harness().frame();
    EXPECT_FALSE(g.shown("My_Ads/My_Ita"));
}

class CoreConditionCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        g.start();
        // Leaves a run of three at 5 to 7 and a pair at the very end of the array, 103 and 104;
        // the cases below are built around these.
        for (int n : {5, 6, 7, 103, 104})
            g.registry().hit_arr[static_cast<std::size_t>(n)] = true;
    }
    // Declared before `g`, whose initialiser needs the folder's path.
    TempFolder folder;
    CoreGame g{folder.path()};
};

// `val1` is the first slot and `val2` the number of slots, not the last slot. `error` says whether
// the call must log one.
struct Range {
    int val1, val2;
    bool holds;
    bool error;
};

TEST_F(CoreConditionCheck, HoldsWhenEverySlotOfTheRangeIsHit) {
    // From 5, three slots cover 5, 6 and 7 and hold; a fourth reaches 8, which is not hit. A count
    // of zero or less covers nothing and holds without an error. The last slot is 104, so 104 with
    // 2 is refused, as is a negative start. The INT_MAX cases would overflow if start and count
    // were simply added as ints.
    const Range cases[] = {
        {5, 3, true, false},       {5, 1, true, false},       {5, 4, false, false},
        {4, 3, false, false},      {6, 2, true, false},       {5, 0, true, false},
        {0, -3, true, false},      {103, 2, true, false},     {104, 1, true, false},
        {104, 2, false, true},     {-1, 2, false, true},      {105, 1, false, true},
        {0, 106, false, true},     {INT_MAX, 2, false, true}, {100, INT_MAX, false, true},
        {INT_MIN, 1, false, true},
    };
    for (const Range& c : cases) {
        // Clears earlier errors, so the check below sees those of this case alone.
        g.log().clear();
        EXPECT_EQ(g.global().condition_check(c.val1, c.val2), c.holds) << c.val1 << ", " << c.val2;
        EXPECT_EQ(g.logged_errors(), c.error) << c.val1 << ", " << c.val2;
    }
}

// The interaction layer carries the inventory out; a game built without it must not crash.
TEST(CoreInventory, WithoutTheLayerThatOffersItEachOperationIsLoggedAndIgnored) {
    engine::ClassRegistry classes;
    // Only the core classes are registered, so nothing offers the inventory operations that
    // `Global` asks for.
    add_core_classes(classes);
    auto game = testing_support::make_game(classes);
    auto* global = game->root()->add_component<Global>();
    ASSERT_NE(global, nullptr);
    global->box_change_fun();
    global->iobj_remove_fun(3);
    global->iobj_remove_conditions("obj1", "1");
    // The log must name the operation that was called, so each of the three is looked for with its
    // own name.
    for (const char* operation : {"box_change_fun", "iobj_remove_fun", "iobj_remove_conditions"})
        EXPECT_TRUE(game->log().contains(engine::LogLevel::Error,
                                         std::string(operation) +
                                             ": this game's classes offer no inventory operations"))
            << operation;
}

// The promotion feeds fill these once per run: a new game or a loaded save leaves them.
TEST(CoreRegistry, ThePromotionListsStartEmptyAndOutliveANewGameAndALoad) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    Registry& r = g.registry();
    EXPECT_TRUE(r.Popup_allGames.empty());
    EXPECT_TRUE(r.my_bta_ad_arr.empty());
    EXPECT_TRUE(r.my_ita_ad_arr.empty());
    r.Popup_allGames.push_back(Popup_Game{"1", "VRN", "Lighthouse", "Android", "u", "i", ""});
    r.my_bta_ad_arr.push_back({"Bta", "VRN", "Lighthouse", "icon", "image", "link"});
    r.my_ita_ad_arr.push_back({"Ita", "VRN", "Lighthouse", "icon", "image", "link"});
    // Both operations run before the checks. A size of 1 then shows that the lists were neither
    // emptied nor filled a second time.
    g.global().ResetData();
    g.global().LoadGame();
    EXPECT_EQ(r.Popup_allGames.size(), 1u);
    EXPECT_EQ(r.Popup_allGames[0].Name, "Lighthouse");
    EXPECT_EQ(r.my_bta_ad_arr.size(), 1u);
    EXPECT_EQ(r.my_ita_ad_arr.at(0).at(5), "link");
}

TEST(CoreFlags, AnIndexOutsideTheArraysIsLoggedAndIgnored) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    Global& global = g.global();
    Registry& r = g.registry();
    // A full copy, so the comparison also finds a flag changed at some other index.
    const Flags before = r.seen_arr;
    // The arrays have 105 entries, 0 to 104, so 105 is the first index past the end.
    global.set_flag(r.seen_arr, 105, "seen_true");
    global.set_flag(r.seen_arr, -1, "seen_true");
    EXPECT_EQ(r.seen_arr, before);
    EXPECT_FALSE(global.flag(r.seen_arr, 200, "seen_true"));
    // Two refused writes and one refused read make three lines. The read also returns false, so a
    // caller gets a usable answer.
    EXPECT_EQ(g.log().count("seen_true: index"), 3);
    // The last valid index must still work, which guards against a bound set one too low.
    global.set_flag(r.seen_arr, 104, "seen_true");
    EXPECT_TRUE(global.flag(r.seen_arr, 104, "seen_true"));
}

TEST(CoreEffects, OpeningAndCollectingEffectsPlayWhereTheNodeIs) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    engine::Node& spot = g.node("Box");
    g.global().open_eff_fun(spot);
    g.global().obj_col_eff_fun(spot);
    for (const char* effect : {"Custom/open_eff", "Custom/obj_col_eff"}) {
        engine::Node& node = g.node(effect);
        // A count of exactly 1 shows that each call started its own effect and not the other's.
        EXPECT_EQ(node.particles()->play_count, 1) << effect;
        // World positions are compared because the effects and the box need not share a parent.
        EXPECT_EQ(node.world_position(), spot.world_position()) << effect;
    }
}

TEST(CoreEffects, ShakeMovesTheCanvasAndComesBackWithOneVibration) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    engine::Node& canvas = *g.game().root();
    // Copied before the shake, as the canvas itself is moved.
    const engine::Vec3 rest = canvas.local_position();
    g.global().shake_effect();
    // The vibration is already counted before another frame has run.
    EXPECT_EQ(g.app().vibrations, 1);
    g.harness().run(0.1f);
    EXPECT_NE(canvas.local_position(), rest);
    // After 0.6 s in all, the canvas must be back at exactly its old position, so repeated shakes
    // cannot make it drift.
    g.harness().run(0.5f);
    EXPECT_EQ(canvas.local_position(), rest);
}

TEST(CoreEffects, MouseEnabOpensTheInputGateAndLiftsTheBlur) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    g.registry().mouse_enabled = false;
    g.node("blur_mc").set_active(true);
    // The call is delayed by 0.2 s: after 0.1 s the gate must still be closed, and after 0.25 s it
    // must be open and the blur gone.
    g.global().invoke("mouse_enab_fun", 0.2f);
    g.harness().run(0.1f);
    EXPECT_FALSE(g.registry().mouse_enabled);
    g.harness().run(0.15f);
    EXPECT_TRUE(g.registry().mouse_enabled);
    EXPECT_FALSE(g.shown("blur_mc"));
}

// Reads the text of a label below the overlay's node; `child` is its name without the path.
std::string label(CoreGame& g, const char* child) {
    return g.node(std::string("testing_mc/") + child).text()->text;
}

TEST(CoreTestOverlay, ShowsThePuzzleInAViewAndTheCluesInARoom) {
    TempFolder folder;
    CoreGame g(folder.path());
    // Set before `start`, so start-up already sees the game in test mode.
    g.global().testing = true;
    g.start();

    g.registry().zoom = true;
    // In a close-up the first argument is the puzzle's number and fills the zoom label. In a room
    // the same argument is the list of clues, shown in the clue label.
    g.global().test_fun("12", true, "3,4", 2);
    EXPECT_TRUE(g.shown("testing_mc"));
    EXPECT_TRUE(g.shown("testing_mc/view"));
    EXPECT_EQ(label(g, "zoom"), "Zoom-12");
    EXPECT_EQ(label(g, "clue"), "Clue-True");
    EXPECT_EQ(label(g, "i_remove"), "Remove-3,4");
    EXPECT_EQ(label(g, "hint"), "Hint-2");

    g.registry().zoom = false;
    g.global().test_fun("4,5", false, "0", 0);
    EXPECT_FALSE(g.shown("testing_mc/view"));
    // The labels of the earlier puzzle must be emptied, or its values would seem to belong to the
    // room.
    EXPECT_EQ(label(g, "zoom"), "");
    EXPECT_EQ(label(g, "clue"), "Hint Showing-4,5");
    EXPECT_EQ(label(g, "i_remove"), "");
    EXPECT_EQ(label(g, "hint"), "");

    g.global().testing_disable();
    EXPECT_FALSE(g.global().testing);
    EXPECT_FALSE(g.shown("testing_mc"));
    EXPECT_FALSE(g.shown("Title/Test_Btn"));
    // `testing` is now false, so a further call must not bring the overlay back.
    g.global().test_fun("1", true, "0", 0);
    EXPECT_FALSE(g.shown("testing_mc")) << "off for the rest of the run";
}

TEST(CoreShuffle, KeepsTheValuesAndMixesThem) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    const std::vector<int> ordered{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A shuffle may by chance return the order it was given. One round that differs is enough, and
    // five unchanged rounds of nine values are very unlikely.
    bool mixed = false;
    for (int round = 0; round < 5; ++round) {
        std::vector<int> values = ordered;
        g.global().Shuffle_int_Array(values);
        mixed = mixed || values != ordered;
        // Sorting undoes the mixing, so a lost, doubled or altered value would show up in the
        // comparison.
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, ordered);
    }
    EXPECT_TRUE(mixed);
    std::vector<int> empty;
    // An empty list has nothing to swap and must come back empty.
    g.global().Shuffle_int_Array(empty);
    EXPECT_TRUE(empty.empty());
}

} // namespace
} // namespace core::test
