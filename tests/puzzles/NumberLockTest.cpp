/*
 * Drives the number lock through its variants: picture wheels, dials, counters, a pressed sequence
 * with a loader, and the view that opens on sums. A press changes the value of one button, and 0.2
 * s later the lock compares the entry with its answer, so tests must let time run before they look
 * at the result. Opening also depends on the clue having been seen, which open_view arranges
 * unless told otherwise. Success is saved, and the view closes half a second later. Leaving the
 * view resets the entry, while an inner view on top keeps it.
 */
#include "puzzles/NumberLock.hpp"

#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/frame/Property.hpp"

#include <vector>

namespace puzzles::test {
namespace {

// The numbers are the zoom views of locks.json and also index code_arr, and seen_arr for the clue,
// so they must agree with the fixture.
constexpr int kWheelView = 3;
constexpr int kDialView = 4;
constexpr int kSnapDialView = 5;
constexpr int kCounterView = 6;
constexpr int kSequenceView = 7;
constexpr int kSumView = 101;

class NumberLockTest : public ::testing::Test {
  protected:
    PuzzleGame game{"locks.json"};

    NumberLock& lock(int zoom) { return game.component<NumberLock>(view_path(zoom)); }
    static std::string view_path(int zoom) { return "zoom_container/zoom" + std::to_string(zoom); }
    engine::NodeRef button(int zoom, int k) {
        return game.node(view_path(zoom) + "/b" + std::to_string(k));
    }
    // A release of button k as the HUD button hands it over, then the 0.2 s test.
    void press(int zoom, int k) {
        lock(zoom).click_fun(button(zoom, k));
        game.harness().run(0.25f);
    }
    // Index of the first active child, counted from 0, or -1 when none is shown. On a wheel it can
    // be compared with the stored value.
    int shown_picture(int zoom, int k) {
        engine::NodeRef b = button(zoom, k);
        for (std::size_t i = 0; i < b.child_count(); ++i)
            if (b.child(i)->active_self())
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(NumberLockTest, DigitWheelCyclesThroughItsPictures) {
    game.open_view(kWheelView);
    // The wheel has four pictures and starts on 0, so the first press shows 1 and the fourth comes
    // round to 0.
    std::vector<int> seen;
    for (int press_count = 0; press_count < 4; ++press_count) {
        press(kWheelView, 2);
        seen.push_back(shown_picture(kWheelView, 2));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(lock(kWheelView).val_arr[2], 0);
}

TEST_F(NumberLockTest, DigitWheelSolvesRecordsAndSaves) {
    game.open_view(kWheelView);
    press(kWheelView, 1);
    EXPECT_FALSE(game.solved(kWheelView)) << "2,0,3 needs more presses";
    EXPECT_TRUE(game.registry().mouse_enabled) << "a wrong entry unlocks input";
    // The answer is 2,0,3: the second press brings wheel 1 to 2, wheel 2 stays untouched, and
    // three presses set wheel 3.
    press(kWheelView, 1);
    for (int i = 0; i < 3; ++i)
        press(kWheelView, 3);
    EXPECT_TRUE(game.solved(kWheelView));
    EXPECT_TRUE(game.log().contains("sucessss...zoom...3"));
    EXPECT_TRUE(game.registry().seen_arr[40]) << "saw_another_hint unlocks hint 40";
    const core::SaveData saved = game.saved();
    EXPECT_TRUE(saved.code_arr[kWheelView]);
    EXPECT_TRUE(saved.seen_arr[40]);

    game.harness().run(0.5f);
    EXPECT_FALSE(game.registry().zoom) << "open_fun closes the view 0.5 s after success";
    EXPECT_FALSE(game.shown("zoom_container/zoom3"));
    EXPECT_EQ(game.log().count("ita_mid_call"), 0) << "the interstitial is Android's";
    EXPECT_EQ(shown_picture(kWheelView, 1), 0) << "closing the view reset the wheels";

    // The closing reset put the wheels back to 0, so a press that still counted would show picture
    // 1.
    press(kWheelView, 1);
    EXPECT_EQ(shown_picture(kWheelView, 1), 0) << "a solved lock ignores presses";
}

TEST_F(NumberLockTest, CorrectEntryWithoutClueStaysOpenUntilClueIsSeen) {
    game.open_view(kCounterView, /*clue_seen=*/false);
    // The entry becomes 2,1, which is right, but without the clue the lock only logs a reminder.
    press(kCounterView, 1);
    press(kCounterView, 1);
    press(kCounterView, 2);
    EXPECT_FALSE(game.solved(kCounterView));
    EXPECT_TRUE(game.log().contains(engine::LogLevel::Info, "Please Watch Hint....6"));

    game.registry().seen_arr[kCounterView] = true;
    press(kCounterView, 2);
    press(kCounterView, 2); // counters only grow: the entry is now 2,3,
    EXPECT_FALSE(game.solved(kCounterView));
}

// A dial adds 90 degrees per press, and the fourth press reaches 360, which must be stored as 0 to
// be comparable with an answer.
TEST_F(NumberLockTest, DialWithoutLimitStoresFullTurnAsZero) {
    game.open_view(kDialView);
    std::vector<int> values;
    for (int i = 0; i < 4; ++i) {
        press(kDialView, 1);
        values.push_back(lock(kDialView).val_arr[1]);
    }
    EXPECT_EQ(values, (std::vector<int>{90, 180, 270, 0}));
    EXPECT_FLOAT_EQ(button(kDialView, 1).local_euler().z, 0);
}

// At its limit the dial goes back to 45, its first step, and not to 0. Three presses therefore
// leave dial 1 at 45, and one press on dial 2 completes the answer.
TEST_F(NumberLockTest, DialWithLimitSnapsBackToItsFirstStep) {
    game.open_view(kSnapDialView);
    std::vector<int> values;
    for (int i = 0; i < 3; ++i) {
        press(kSnapDialView, 1);
        values.push_back(lock(kSnapDialView).val_arr[1]);
    }
    EXPECT_EQ(values, (std::vector<int>{45, 90, 45}));
    EXPECT_FLOAT_EQ(button(kSnapDialView, 1).local_euler().z, 45);
    EXPECT_FALSE(game.solved(kSnapDialView));
    press(kSnapDialView, 2);
    EXPECT_TRUE(game.solved(kSnapDialView)) << "answer 45,45,";
}

// The sequence is 2, 5, 1, so each right press adds a third to the loader. Button 4 in second
// place empties it and brings back the top picture of the buttons pressed so far.
TEST_F(NumberLockTest, SequenceWithLoaderFillsByThirdsAndEmptiesOnAWrongPress) {
    game.open_view(kSequenceView);
    engine::NodeRef loader = game.node(view_path(kSequenceView) + "/bg/loader");
    press(kSequenceView, 2);
    // The loader moves gradually, so its fill is read only after this extra time.
    game.harness().run(0.5f);
    EXPECT_NEAR(loader.image()->fill_amount, 1.0f / 3.0f, 1e-4);
    EXPECT_TRUE(game.shown(view_path(kSequenceView) + "/b2/bot"));

    press(kSequenceView, 4); // wrong second press
    game.harness().run(0.5f);
    EXPECT_FLOAT_EQ(loader.image()->fill_amount, 0);
    for (int k : {2, 4}) {
        EXPECT_TRUE(game.shown(view_path(kSequenceView) + "/b" + std::to_string(k) + "/top"));
        EXPECT_FALSE(game.shown(view_path(kSequenceView) + "/b" + std::to_string(k) + "/bot"));
    }
    EXPECT_TRUE(game.registry().mouse_enabled);
    // The recorded presses must be gone too; otherwise the right sequence entered next would be
    // appended to the wrong one.
    EXPECT_TRUE(lock(kSequenceView).val_get_arr.empty());

    for (int k : {2, 5, 1}) {
        press(kSequenceView, k);
        game.harness().run(0.5f);
    }
    EXPECT_TRUE(game.solved(kSequenceView));
    EXPECT_FALSE(game.shown(view_path(kSequenceView))) << "the view closed";
    EXPECT_FLOAT_EQ(loader.image()->fill_amount, 0) << "and leaving emptied the loader";
}

TEST_F(NumberLockTest, LoaderKeepsInputLockedForHalfASecondAfterTheTest) {
    game.open_view(kSequenceView);
    // A real tap is used here instead of click_fun, because the release that follows it is what
    // might unlock input too early.
    ASSERT_TRUE(game.harness().tap(view_path(kSequenceView) + "/b2")); // right first press
    game.harness().run(0.4f);
    EXPECT_FALSE(game.registry().mouse_enabled) << "the key's release must not cut the wait";
    // The test comes at 0.2 s and the loader holds input for 0.5 s more, so the lock ends at about
    // 0.7 s: still closed at 0.4 s, open at 0.75 s.
    game.harness().run(0.35f);
    EXPECT_TRUE(game.registry().mouse_enabled);
}

// Button 2 is the right first press, yet without the clue it is discarded like a wrong one.
TEST_F(NumberLockTest, SequenceWithoutClueResetsEvenARightPress) {
    game.open_view(kSequenceView, /*clue_seen=*/false);
    press(kSequenceView, 2);
    EXPECT_TRUE(game.log().contains(engine::LogLevel::Info, "Please Watch hint...7"));
    EXPECT_TRUE(lock(kSequenceView).val_get_arr.empty());
    EXPECT_TRUE(game.shown(view_path(kSequenceView) + "/b2/top"));
}

TEST_F(NumberLockTest, ViewOneHundredOneOpensOnTheSevenSums) {
    game.open_view(kSumView);
    // x1..x12 meeting every sum; the answer (twelve 9s) is never entered.
    const std::vector<int> values{1, 2, 3, 2, 4, 1, 3, 1, 4, 5, 3, 1};
    // The presses follow one another without any time passing, so no test can run between them and
    // the lock judges the finished entry.
    for (int k = 1; k <= 12; ++k)
        for (int n = 0; n < values[static_cast<std::size_t>(k - 1)]; ++n)
            lock(kSumView).click_fun(button(kSumView, k));
    EXPECT_FALSE(game.solved(kSumView)) << "the test runs 0.2 s after the last press";
    game.harness().run(0.25f);
    EXPECT_TRUE(game.solved(kSumView));
}

TEST_F(NumberLockTest, SkipButtonShowsAtOnceOnlyWithTheClue) {
    game.watch_skip_notice();
    game.open_view(kCounterView, /*clue_seen=*/false);
    // Without the clue even 11 s are not enough, although waiting is what brings up the button
    // elsewhere.
    game.harness().run(11);
    EXPECT_FALSE(game.shown("zoom_container/skip"));
    game.leave_view(kCounterView);
    game.open_view(kCounterView, /*clue_seen=*/true);
    EXPECT_TRUE(game.shown("zoom_container/skip"));
    EXPECT_TRUE(game.skip_notice_shown());
}

TEST_F(NumberLockTest, SkipSolvesAfterTwoTenthsOfASecond) {
    game.open_view(kCounterView);
    lock(kCounterView).skip_fun();
    EXPECT_TRUE(game.app().page_calls.empty()) << "a skip plays no advertisement here";
    // The two checks, at 0.15 s and 0.25 s, enclose the 0.2 s delay of the skip.
    game.harness().run(0.15f);
    EXPECT_FALSE(game.solved(kCounterView));
    game.harness().run(0.1f);
    EXPECT_TRUE(game.solved(kCounterView));
    EXPECT_TRUE(game.saved().code_arr[kCounterView]);
}

TEST_F(NumberLockTest, LeavingResetsButAnInnerViewKeepsTheEntry) {
    game.open_view(kWheelView);
    press(kWheelView, 1);
    game.cover_with_inner_view(kWheelView);
    // The skip button is hidden under an inner view, but the wheel must keep both its picture and
    // its stored value.
    EXPECT_FALSE(game.shown("zoom_container/skip"));
    game.uncover(kWheelView);
    EXPECT_EQ(shown_picture(kWheelView, 1), 1);
    EXPECT_EQ(lock(kWheelView).val_arr[1], 1);

    game.leave_view(kWheelView);
    EXPECT_EQ(shown_picture(kWheelView, 1), 0);
    EXPECT_EQ(lock(kWheelView).val_arr[1], 0);
}

TEST_F(NumberLockTest, LeavingAResetsDialsToTheirStartAngle) {
    game.open_view(kDialView);
    press(kDialView, 1);
    game.leave_view(kDialView);
    EXPECT_FLOAT_EQ(button(kDialView, 1).local_euler().z, 0);
    // The angle shown and the stored value are reset separately, so both are checked.
    EXPECT_EQ(lock(kDialView).val_arr[1], 0);
}

// The counterpart of the desktop check that this line is absent. One second covers the 0.2 s of
// the skip and the 0.5 s until the view closes.
TEST(NumberLockAndroidTest, OpeningAsksForTheMidGameInterstitial) {
    PuzzleGame game{"locks.json", platform::PlatformKind::Android};
    game.open_view(kCounterView);
    game.component<NumberLock>("zoom_container/zoom6").skip_fun();
    game.harness().run(1);
    EXPECT_TRUE(game.solved(kCounterView));
    EXPECT_TRUE(game.log().contains("ita_mid_call"));
}

} // namespace
} // namespace puzzles::test
