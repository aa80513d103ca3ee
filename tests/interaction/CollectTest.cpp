/*
 * Exercises how objects in the scene are taken into the inventory, and the entrance effects that
 * reveal some of them. Each test builds its own InteractionGame, taps objects through the harness,
 * lets game time pass with run, and then compares the registry, the bar and the nodes on screen.
 * Rules and gates have to be set after the game is up and before the tap they should affect. A
 * pickup locks input until its flight and a short pause are over, so tests that take two objects
 * let 1.1 s pass between the two taps.
 */
#include "InteractionGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "interaction/Object_Collect.hpp"
#include "support/CaseName.hpp"

#include <string>

#include <gtest/gtest.h>

namespace interaction::test {
namespace {

using Items = std::vector<int>;

// The entrance effects copied under the canvas (the templates live under "effects").
std::vector<engine::NodeRef> copies_of(InteractionGame& g, std::string_view name) {
    std::vector<engine::NodeRef> out;
    // Only direct children of "/" are compared, so a template of the same name deeper in the tree
    // is not counted. Without a match the result is empty, which the relaunch test uses to show
    // that no effect was copied.
    for (engine::NodeRef child : g.node("/").children())
        if (child->name() == name)
            out.push_back(child.get());
    return out;
}

// Follows one pickup through its stages. The tap itself already updates the registry, the save,
// the sound and the particles; the slot appears after the flight; input comes back last. The
// samples at 0, 0.75 and 1.05 s sit on either side of the 0.7 s flight and the 0.3 s lock that
// follows it.
TEST(CollectTest, TakingAnObjectRecordsItFliesItToTheBarAndGrowsASlotOnTop) {
    InteractionGame g;
    g.play();
    core::Registry& r = g.registry();
    ASSERT_EQ(g.slot_count(), 4u);

    g.harness().tap("Bg1/obj3");
    EXPECT_TRUE(g.flag(r.obj_arr, 3));
    // The four zeros are the empty slots of a new game. An item is appended behind them and does
    // not replace one, so the bar later grows from four slots to five.
    EXPECT_EQ(r.inv_arr, (Items{0, 0, 0, 0, 3}));
    EXPECT_TRUE(g.is_gone("Bg1/obj3"));
    // Holds the number of the item in flight and returns to 0 at the end. Any further pickup is
    // refused while it is not 0, as the item_flying case below shows.
    EXPECT_EQ(r.tween_val, 3);
    EXPECT_FALSE(r.mouse_enabled);
    EXPECT_TRUE(g.shown("tween_mc/3"));
    EXPECT_TRUE(g.shown("tween_mc/effect"));
    EXPECT_EQ(g.plays("objtake_snd"), 1);
    EXPECT_EQ(g.node("Custom/obj_col_eff").particles()->play_count, 1);
    // The save holds the item before any game time has run, so the progress does not depend on the
    // flight being finished.
    EXPECT_EQ(g.saved().inv_arr, (Items{0, 0, 0, 0, 3}));

    g.harness().run(0.75f); // the flight (0.7 s) is over and the slot is in
    EXPECT_EQ(g.node("tween_mc").local_position(), r.ibox_pos);
    EXPECT_FALSE(g.shown("tween_mc/3"));
    EXPECT_FALSE(g.shown("tween_mc/effect"));
    ASSERT_EQ(g.slot_count(), 5u);
    EXPECT_EQ(g.shown_items(), (Items{0, 0, 0, 0, 3}));
    EXPECT_FLOAT_EQ(g.slot(4).local_position().y, 0);
    // The newest slot, index 4, sits at 0 and index 0 is offset by four pitches, one for each slot
    // added after it.
    EXPECT_FLOAT_EQ(g.slot(0).local_position().y, -4 * box_add::kSlotPitch);
    EXPECT_FALSE(r.mouse_enabled) << "input stays locked 0.3 s after the slot is in";

    g.harness().run(0.3f);
    EXPECT_EQ(r.tween_val, 0);
    EXPECT_TRUE(r.mouse_enabled);
    EXPECT_FALSE(g.logged_errors()) << g.log_text();
}

TEST(CollectTest, APressDuringAnotherItemsFlightIsRefused) {
    InteractionGame g;
    g.play();
    g.harness().tap("Bg1/obj3");
    g.harness().run(0.5f);
    g.harness().tap("Bg1/obj8");
    EXPECT_FALSE(g.is_gone("Bg1/obj8"));
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 3}));

    g.harness().run(0.6f);
    g.harness().tap("Bg1/obj8");
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 3, 8}));
}

// The name becomes part of the gtest case name, so it may hold only letters, digits and
// underscores. The gate is a plain function pointer, so the lambdas given for it cannot capture
// anything.
struct Refusal {
    const char* name;
    void (*close_gate)(core::Registry&);
};

class CollectTestRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(CollectTestRefusal, APressIsIgnoredWhileInputIsClosed) {
    InteractionGame g;
    g.play();
    GetParam().close_gate(g.registry());
    g.harness().tap("Bg1/obj3");
    // As long as a whole pickup takes, so that one which was only delayed would still show up in
    // the checks below.
    g.harness().run(1.1f);
    EXPECT_FALSE(g.is_gone("Bg1/obj3"));
    EXPECT_FALSE(g.flag(g.registry().obj_arr, 3));
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0}));
    EXPECT_EQ(g.plays("objtake_snd"), 0);
}

// Each case closes one gate and leaves the other two as play set them, which shows that every gate
// refuses the tap on its own. The 5 differs from the tapped obj3, so it stands for another item's
// flight.
INSTANTIATE_TEST_SUITE_P(
    Gates, CollectTestRefusal,
    ::testing::Values(Refusal{"menu_open", [](core::Registry& r) { r.menu_open = true; }},
                      Refusal{"mouse_disabled", [](core::Registry& r) { r.mouse_enabled = false; }},
                      Refusal{"item_flying", [](core::Registry& r) { r.tween_val = 5; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CollectTest, TheThunderEntranceHidesTheObjectPlaysItsEffectOnceAndRevealsItAfter2_6s) {
    InteractionGame g;
    g.play();
    const engine::Vec3 scale = g.node("Bg1/obj4").local_scale();
    EXPECT_FALSE(g.shown("Bg1/obj4"));
    // The entrance is marked and saved as it begins, while the object is still hidden, not when
    // the object appears.
    EXPECT_TRUE(g.flag(g.registry().obj_eff_arr1, 4));
    EXPECT_TRUE(g.saved().obj_eff_arr1[4]);
    const auto copies = copies_of(g, "thunder");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0]->active_self());
    EXPECT_EQ(copies[0]->world_position(), g.node("Bg1/obj4").world_position());

    // The samples at 2.5 s and 2.7 s enclose the reveal at 2.6 s. The further 0.8 s lets the
    // reveal's own animation end, after which size, place and opacity must be back at their
    // resting values.
    g.harness().run(2.5f);
    EXPECT_FALSE(g.shown("Bg1/obj4"));
    g.harness().run(0.2f);
    EXPECT_TRUE(g.shown("Bg1/obj4"));
    g.harness().run(0.8f);
    EXPECT_EQ(g.node("Bg1/obj4").local_scale(), scale);
    EXPECT_FLOAT_EQ(g.node("Bg1/obj4").local_position().y, 10);
    EXPECT_FLOAT_EQ(g.node("Bg1/obj4").sprite()->color.a, 1);
}

TEST(CollectTest, TheBlueStarEntranceRevealsAtOnceWithAGrowDropAndFade) {
    InteractionGame g;
    g.play();
    EXPECT_TRUE(g.flag(g.registry().obj_eff_arr1, 5));
    EXPECT_EQ(copies_of(g, "star").size(), 1u);
    // Two frames in, the object is active but its animation has barely begun, so it must still be
    // smaller than 1 and above its resting height of 10.
    g.harness().frames(2);
    engine::NodeRef obj = g.node("Bg1/obj5");
    EXPECT_TRUE(obj.active_self());
    EXPECT_LT(obj.local_scale().x, 1) << "it grows from 0.3 of its size";
    EXPECT_GT(obj.local_position().y, 10) << "it drops from 0.5 above its place";
    g.harness().run(0.8f);
    EXPECT_EQ(obj.local_scale(), (engine::Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(obj.local_position().y, 10);
}

TEST(CollectTest, EffectsWithoutAnEntranceShowTheObjectAndNeverMarkIt) {
    InteractionGame g;
    g.play();
    for (const char* path : {"Bg1/obj8", "Bg1/obj6", "Bg1/obj3"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(g.shown(path));
    }
    for (const int n : {8, 6, 3})
        EXPECT_FALSE(g.flag(g.registry().obj_eff_arr1, n)) << n;
}

// The thunder entrance needs 2.6 s and its reveal on top, so 1.1 + 3 = 4.1 s pass before the
// relaunch. Afterwards the marks in the saved progress decide what is shown: a taken object stays
// away, and one whose entrance was played skips it.
TEST(CollectTest, ARelaunchShowsTheSameProgress) {
    InteractionGame g;
    g.play();
    g.harness().tap("Bg1/obj3");
    g.harness().run(1.1f);
    g.harness().run(3); // the entrances are over

    g.relaunch();
    EXPECT_TRUE(g.is_gone("Bg1/obj3")) << "a taken object never comes back";
    EXPECT_TRUE(g.shown("Bg1/obj4")) << "a seen object is simply visible";
    EXPECT_TRUE(g.shown("Bg1/obj5"));
    EXPECT_EQ(g.node("Bg1/obj4").local_scale(), (engine::Vec3{1, 1, 1}));
    EXPECT_TRUE(copies_of(g, "thunder").empty()) << "no entrance effect is copied again";
    EXPECT_TRUE(copies_of(g, "star").empty());
    EXPECT_EQ(g.shown_items(), (Items{0, 0, 0, 0, 3}));
    g.harness().tap("Bg1/obj8");
    g.harness().run(1.1f);
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 3, 8}));
}

TEST(CollectTest, TakingAnObjectRemovesItemsByItsRuleOnceItCountsAsTaken) {
    InteractionGame g;
    g.play();
    // The condition names the very object being taken, so it can hold only if the pickup is
    // recorded before the rule is checked. The inventory therefore has both 3 and 7 right after
    // the tap, and loses 3 within 0.55 s, before the 0.7 s flight is over.
    g.component<Object_Collect>("Bg1/obj7").iobj_conditions = "obj7";
    g.harness().tap("Bg1/obj3");
    g.harness().run(1.1f);
    g.harness().tap("Bg1/obj7");
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 3, 7}));
    g.harness().run(0.55f);
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 7}));
    g.harness().run(1);
    EXPECT_EQ(g.shown_items(), (Items{0, 0, 0, 0, 7}));
}

TEST(CollectTest, AnUnmetRuleRemovesNothing) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 3});
    // Nothing in this test marks clue 40, so the condition stays false and the held item 3 must
    // survive the pickup.
    g.component<Object_Collect>("Bg1/obj7").iobj_conditions = "seen40";
    g.harness().tap("Bg1/obj7");
    g.harness().run(1.1f);
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 3, 7}));
}

TEST(CollectTest, WithoutARemovalTextTheConditionsAreNeverRead) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 7});
    g.component<Object_Collect>("Bg1/obj3").iobj_conditions = "hint4";
    g.harness().tap("Bg1/obj3");
    g.harness().run(1.1f);
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 7, 3}));
    // The inventory would look the same if the condition were read and had no effect, so the log
    // is what tells the two apart.
    EXPECT_FALSE(g.logged(engine::LogLevel::Error, "hint4")) << g.log_text();
}

// A scene without Global.Boxes cannot show the slot, but the flight ends and gives input back.
TEST(CollectTest, WithoutTheBarsColumnTakingAnObjectStillGivesInputBack) {
    InteractionGame g;
    // Cleared before play, so that starting the game already has to cope without the column.
    g.global().Boxes = nullptr;
    g.play();
    g.harness().tap("Bg1/obj3");
    g.harness().run(1.1f);
    EXPECT_TRUE(g.registry().mouse_enabled);
    EXPECT_EQ(g.registry().tween_val, 0);
    EXPECT_FALSE(g.shown("Box"));
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 3}));
    EXPECT_TRUE(g.logged(engine::LogLevel::Error, "Global has no Boxes")) << g.log_text();
}

// --- names that carry no item number ----------------------------------------------------

class CollectTestBadName : public ::testing::TestWithParam<const char*> {};

TEST_P(CollectTestBadName, IsNamedInTheLogAndDoesNothing) {
    InteractionGame g("bad_names.json");
    const std::string path = std::string("Bg1/") + GetParam();
    EXPECT_TRUE(g.logged(engine::LogLevel::Error, "Canvas/" + path)) << g.log_text();
    EXPECT_TRUE(g.shown(path)) << "no entrance hides it";
    g.harness().tap(path);
    g.harness().run(1.1f);
    EXPECT_FALSE(g.is_gone(path));
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0}));
    EXPECT_TRUE(g.registry().mouse_enabled);
    EXPECT_EQ(g.registry().tween_val, 0);
    // Comparing with an empty set covers all flags at once, so a bad name that was read as some
    // other number would be noticed too.
    EXPECT_EQ(g.registry().obj_eff_arr1, core::Flags{});
    EXPECT_EQ(g.registry().obj_arr, core::Flags{});
}

// The names cover letters for digits, a number that is too large, no number, a sign, and a suffix
// after a valid number: "obj12 (1)" must be refused, not read as 12. Several hold characters that
// gtest does not allow in case names, hence case_name.
INSTANTIATE_TEST_SUITE_P(Names, CollectTestBadName,
                         ::testing::Values("objX", "obj200", "obj", "obj-3", "obj12 (1)"),
                         [](const auto& info) { return testing_support::case_name(info.param); });

} // namespace
} // namespace interaction::test
