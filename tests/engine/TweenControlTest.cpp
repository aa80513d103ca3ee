/*
 * Steps simulated time and checks node values, handle states and callback counts for tweens and
 * sequences. A tween starts out running by itself; appending, joining or inserting it hands its
 * timing to a sequence. Handles refer to pooled slots and turn invalid when their tween ends,
 * unless it was marked to be kept. The tests go from sequence timing to killing and forgetting,
 * then to callbacks that alter the pool during an update, and last to kept tweens and playback
 * controls. Linear easing is set where a value is read part way, so the expected numbers are plain
 * proportions.
 */
#include "engine/TweenFixture.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace tween_testing;

namespace {

// --- sequences ------------------------------------------------------------------------------

using TweenSequence = TweenTest;

TEST_F(TweenSequence, AppendedTweensPlayOneAfterTheOther) {
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 1).ease(Ease::Linear))
        .append(tweens.move_local_y(a, 4, 1).ease(Ease::Linear));
    // At 0.5 s x is half way; at 1.5 s x has ended and y is half way; at 2 s both rest on their
    // exact ends. The sequence is not kept, so its handle then turns invalid.
    EXPECT_FLOAT_EQ(s.duration(), 2);
    step(0.5f);
    expect_near(a.local_position(), {5, 0, 0});
    step(1);
    expect_near(a.local_position(), {10, 2, 0});
    step(0.5f);
    EXPECT_EQ(a.local_position(), (Vec3{10, 4, 0}));
    EXPECT_FALSE(s.valid());
}

TEST_F(TweenSequence, JoinStartsWithTheLastOneAndInsertAtItsTime) {
    Sequence s = tweens.sequence();
    // The join shares the first move's span, 0 to 1 s. The insert runs from 0.5 to 1.5 s, which is
    // the latest end, so the last append runs from 1.5 to 2.5 s.
    s.append(tweens.move_local_x(a, 10, 1).ease(Ease::Linear))
        .join(tweens.move_local_y(a, 10, 1).ease(Ease::Linear))
        .insert(0.5f, tweens.move_local_x(b, 10, 1).ease(Ease::Linear))
        .append(tweens.move_local_y(b, 10, 1).ease(Ease::Linear));
    EXPECT_FLOAT_EQ(s.duration(), 2.5f); // the last append follows the insert's end
    // At 0.75 s the inserted move has run for 0.25 s, hence 2.5. At 2 s the last one has run for
    // 0.5 s, hence 5.
    step(0.75f);
    expect_near(a.local_position(), {7.5f, 7.5f, 0});
    expect_near(b.local_position(), {2.5f, 0, 0});
    step(1.25f);
    expect_near(b.local_position(), {10, 5, 0});
}

TEST_F(TweenSequence, IntervalHoldsBetweenTwoFades) {
    engine::Sprite& sprite = a.add_sprite();
    sprite.color.a = 0;
    Sequence s = tweens.sequence();
    s.append(tweens.fade_sprite(a, 1, 0.1f))
        .append_interval(0.1f)
        .append(tweens.fade_sprite(a, 0, 0.1f))
        .keep();
    // The steps end on the borders: the fade in ends at 0.1 s, the hold at 0.2 s and the fade out
    // at 0.3 s. Keeping the sequence lets its completion be read after that.
    step(0.1f);
    EXPECT_EQ(sprite.color.a, 1);
    step(0.1f);
    EXPECT_EQ(sprite.color.a, 1);
    step(0.1f);
    EXPECT_EQ(sprite.color.a, 0);
    EXPECT_TRUE(s.is_complete());
}

TEST_F(TweenSequence, CallbacksOfChildrenAndSequenceRunInTimeOrder) {
    std::vector<std::string> calls;
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 1).on_complete([&] { calls.push_back("x"); }))
        .append_callback([&] { calls.push_back("point"); })
        .append(tweens.move_local_y(a, 10, 1).on_complete([&] { calls.push_back("y"); }))
        .on_complete([&] { calls.push_back("sequence"); });
    step(0.5f);
    EXPECT_TRUE(calls.empty());
    // The first move's callback and the point callback both fall at 1 s; the one appended first
    // runs first.
    step(5); // one step across everything keeps the order
    EXPECT_EQ(calls, (std::vector<std::string>{"x", "point", "y", "sequence"}));
}

TEST_F(TweenSequence, LaterTweenReadsItsStartWhenTheSequenceReachesIt) {
    Sequence s = tweens.sequence();
    s.append(tweens.scale(a, 2, 1).ease(Ease::Linear))
        .append(tweens.scale(a, 1, 1).ease(Ease::Linear));
    // The second tween is half way from 2 to 1. Had it read its start when it was created, it
    // would go from 1 to 1 and the scale would be 1.
    step(1.5f);
    expect_near(a.local_scale(), {1.5f, 1.5f, 1.5f});
}

TEST_F(TweenSequence, ZeroLengthSetsThenAGrowBack) {
    // An entrance: set to 30 % at once (twice), then grow back to full size over 0.7 s.
    a.set_local_scale({0, 0, 0});
    Sequence s = tweens.sequence();
    s.append(tweens.scale(a, {0.3f, 0.3f, 1}, 0))
        .append(tweens.scale(a, {0.3f, 0.3f, 1}, 0))
        .append(tweens.scale(a, {1, 1, 1}, 0.7f).ease(Ease::Linear));
    // The two sets take no time, so the whole 0.07 s goes to the growth, a tenth of its length:
    // 0.3 + 0.7 * 0.1 = 0.37.
    step(0.07f);
    expect_near(a.local_scale(), {0.37f, 0.37f, 1});
    step(0.63f);
    EXPECT_EQ(a.local_scale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenSequence, TweenInASequenceNoLongerRunsOnItsOwn) {
    Tween child = tweens.move_local_x(a, 10, 1).ease(Ease::Linear);
    Sequence s = tweens.sequence();
    s.append(child);
    // A paused sequence holds its child as well, which shows that the child no longer advances by
    // itself.
    s.pause();
    step(0.5f);
    EXPECT_EQ(ax(), 0);
    EXPECT_FALSE(child.is_playing());
    s.play();
    // Pausing through the child's own handle has no effect, so half a second after the sequence
    // resumes x is at 5.
    child.pause(); // the sequence drives it
    step(0.5f);
    EXPECT_FLOAT_EQ(ax(), 5);
}

TEST_F(TweenSequence, RestartLoopsJumpBackToTheStartValues) {
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 1).ease(Ease::Linear))
        .append(tweens.move_local_y(a, 10, 1).ease(Ease::Linear))
        .loops(2, LoopType::Restart);
    // One pass takes 2 s, so this is 0.5 s into the second: y is back at 0 and x is half way
    // again. The second pass ends at 4 s.
    step(2.5f);
    expect_near(a.local_position(), {5, 0, 0});
    step(1.5f);
    EXPECT_EQ(a.local_position(), (Vec3{10, 10, 0}));
    EXPECT_FALSE(s.valid());
}

TEST_F(TweenSequence, YoyoLoopsPlayTheWholeSequenceBackwards) {
    int completions = 0;
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 1).ease(Ease::Linear))
        .append(tweens.move_local_y(a, 10, 1).ease(Ease::Linear))
        .loops(2, LoopType::Yoyo)
        .on_complete([&] { ++completions; });
    // The second pass runs from the end: after 0.5 s y has come back to 5, and after 1.5 s x has
    // too. At 4 s the node is at its start, and the completion callback has run once, not once per
    // pass.
    step(2.5f);
    expect_near(a.local_position(), {10, 5, 0});
    step(1);
    expect_near(a.local_position(), {5, 0, 0});
    step(0.5f);
    EXPECT_EQ(a.local_position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSequence, PointCallbackRunsOnEveryForwardLoop) {
    int points = 0;
    int completions = 0;
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 0.2f))
        .append_callback([&] { ++points; })
        .loops(3, LoopType::Restart)
        .on_complete([&] { ++completions; });
    // Three loops of 0.2 s fill these six steps of 0.1 s. The point callback runs once per loop,
    // the completion callback only after the last.
    step(0.1f, 6);
    EXPECT_EQ(points, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSequence, EndlessKeptPulseRestartsFromItsStartScale) {
    Sequence pulse = tweens.sequence();
    pulse.append(tweens.scale(a, {1.15f, 1.15f, 1}, 0.5f))
        .append(tweens.scale(a, {1, 1, 1}, 0.5f))
        .loops(-1, LoopType::Yoyo)
        .keep();
    // After 2.7 s two loops of 1 s are over and the third, a forward one, is 0.7 s in, so the
    // second child is shrinking the node.
    step(0.3f, 9); // on its third loop, part way back down
    EXPECT_TRUE(pulse.is_playing());
    EXPECT_NE(a.local_scale(), (Vec3{1, 1, 1}));
    // The start scale is back at once, before any step.
    pulse.restart();
    EXPECT_EQ(a.local_scale(), (Vec3{1, 1, 1}));
    step(0.25f);
    EXPECT_GT(a.local_scale().x, 1);
}

TEST_F(TweenSequence, RefusesWhatCannotBePutIn) {
    Sequence s = tweens.sequence();
    Sequence other = tweens.sequence();
    Tween move = tweens.move_local_x(a, 10, 1);
    // Only the first append is taken. A tween already held, another sequence, the sequence itself
    // and an empty handle are refused, so the length stays 1.
    s.append(move).append(move).append(other).append(s).append(Tween{});
    EXPECT_FLOAT_EQ(s.duration(), 1);
    Tween lone = tweens.move_local_y(a, 5, 1);
    // This wraps a plain tween's handle as a sequence. The append is refused, which leaves the
    // tween's length alone and the z move free to run.
    Sequence(&tweens, lone.handle()).append(tweens.move_local_z(b, 5, 1)); // not a sequence
    EXPECT_FLOAT_EQ(lone.duration(), 1);
    step(1);
    EXPECT_EQ(a.local_position(), (Vec3{10, 5, 0}));
    EXPECT_EQ(b.local_position().z, 5); // refused, so it ran on its own
    EXPECT_FALSE(move.valid());         // ended with its sequence
}

TEST_F(TweenSequence, KillingAChildTakesItOut) {
    Tween first = tweens.move_local_x(a, 10, 1).ease(Ease::Linear);
    Sequence s = tweens.sequence();
    s.append(first).append(tweens.move_local_y(a, 10, 1).ease(Ease::Linear));
    first.kill();
    // The killed child's second stays as a gap, so y has run for only 0.5 s. If the gap had
    // closed, y would have reached 10.
    step(1.5f);
    expect_near(a.local_position(), {0, 5, 0});
    EXPECT_TRUE(s.valid());
}

TEST_F(TweenSequence, EmptySequenceCompletesAtTheNextUpdate) {
    int completions = 0;
    // The returned handle is dropped at once; the tween system itself keeps the sequence going
    // until its completion.
    tweens.sequence().on_complete([&] { ++completions; });
    step(0.01f);
    EXPECT_EQ(completions, 1);
}

// --- killing and forgetting -----------------------------------------------------------------

using TweenKill = TweenTest;

TEST_F(TweenKill, ByNodeEndsItsTweensAndTheSequencesHoldingOne) {
    const Tween on_a = tweens.move_local_x(a, 10, 1);
    const Tween also_on_a = tweens.scale(a, 2, 1);
    const Tween on_b = tweens.move_local_x(b, 10, 1).ease(Ease::Linear);
    Tween b_in_sequence = tweens.move_local_y(b, 10, 1);
    Sequence mixed = tweens.sequence();
    mixed.append(b_in_sequence).join(tweens.move_local_y(a, 10, 1));
    // The three are the two free tweens and the move joined into the sequence. Killing that move
    // ends the sequence and with it the tween on b, but neither adds to the returned count.
    EXPECT_EQ(tweens.count(a), 3);
    EXPECT_EQ(tweens.kill(a), 3);
    EXPECT_FALSE(on_a.valid());
    EXPECT_FALSE(also_on_a.valid());
    EXPECT_FALSE(mixed.valid());
    EXPECT_FALSE(b_in_sequence.valid());
    EXPECT_TRUE(on_b.valid());
    EXPECT_EQ(tweens.count(a), 0);
    step(0.5f);
    EXPECT_EQ(a.local_position(), (Vec3{}));
    expect_near(b.local_position(), {5, 0, 0});
}

TEST_F(TweenKill, ByNodeMatchesASequenceTarget) {
    Sequence s = tweens.sequence();
    // The child moves b, so the sequence matches a only through its target.
    s.append(tweens.move_local_x(b, 10, 1)).target(a);
    EXPECT_EQ(tweens.count(a), 1);
    EXPECT_EQ(tweens.kill(a), 1);
    EXPECT_FALSE(s.valid());
}

TEST_F(TweenKill, CompletingJumpsToTheEndAndRunsTheCallback) {
    int calls = 0;
    tweens.move_local(a, {10, 5, 0}, 1).delay(2).on_complete([&] { ++calls; });
    // The tween is still in its 2 s delay. Killing with completion skips the rest of the delay and
    // the whole move, and the later step shows that the callback does not run again.
    step(0.5f);
    EXPECT_EQ(tweens.kill(a, true), 1);
    EXPECT_EQ(a.local_position(), (Vec3{10, 5, 0}));
    EXPECT_EQ(calls, 1);
    step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenKill, TweenMadeByACallbackDuringTheKillSurvivesIt) {
    Tween next;
    // The callback runs inside the kill and adds a tween on the same node. It is neither killed
    // nor counted, and goes on to bring y to 5.
    tweens.move_local_x(a, 10, 1).on_complete([&] { next = tweens.move_local_y(a, 5, 1); });
    EXPECT_EQ(tweens.kill(a, true), 1);
    EXPECT_TRUE(next.valid());
    step(1);
    EXPECT_EQ(a.local_position(), (Vec3{10, 5, 0}));
}

TEST_F(TweenKill, CompletingASequenceRunsTheCallbacksNotYetRun) {
    std::vector<std::string> calls;
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 1).on_complete([&] { calls.push_back("x"); }))
        .append_callback([&] { calls.push_back("point"); })
        .append(tweens.move_local_y(a, 10, 1).on_complete([&] { calls.push_back("y"); }))
        .on_complete([&] { calls.push_back("sequence"); });
    // At 1.5 s "x" and "point" have already run, so completing adds just "y" and "sequence".
    step(1.5f);
    s.kill(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"x", "point", "y", "sequence"}));
    EXPECT_EQ(a.local_position(), (Vec3{10, 10, 0}));
}

TEST_F(TweenKill, CompletingAYoyoWithAnEvenCountEndsOnTheStart) {
    // Four yoyo passes end where the first began, so completing during the first pass must land on
    // 0, not on 10.
    tweens.move_local_x(a, 10, 1).loops(4, LoopType::Yoyo);
    step(0.5f);
    tweens.kill(a, true);
    EXPECT_EQ(ax(), 0);
}

TEST_F(TweenKill, ForgetSubtreeDropsSilently) {
    Node& child = game->create_node("child", a);
    int calls = 0;
    const auto count_call = [&] { ++calls; };
    const Tween on_a = tweens.move_local_x(a, 10, 1).on_complete(count_call);
    const Tween on_child = tweens.scale(child, 2, 1).on_complete(count_call);
    Sequence holding = tweens.sequence();
    // One tween on the child is enough to drop the whole sequence, including its move of b. The
    // separate y move on b survives, so b ends with x at 0.
    holding.append(tweens.move_local_x(b, 10, 1)).append(tweens.move_local_y(child, 1, 1));
    holding.on_complete(count_call);
    const Tween on_b = tweens.move_local_y(b, 10, 0.5f);
    tweens.forget_subtree(a);
    EXPECT_FALSE(on_a.valid());
    EXPECT_FALSE(on_child.valid());
    EXPECT_FALSE(holding.valid());
    EXPECT_TRUE(on_b.valid());
    step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(b.local_position(), (Vec3{0, 10, 0}));
}

TEST_F(TweenKill, DestroyingTheNodeDropsItsTweensWithoutCallbacks) {
    int calls = 0;
    const Tween t = tweens.move_local_x(a, 10, 1).on_complete([&] { ++calls; });
    game->destroy(a);
    step(0.1f);
    EXPECT_FALSE(t.valid());
    // This outlasts the one-second tween, so a callback still pending would have run by now.
    step(2);
    EXPECT_EQ(calls, 0);
}

// Never attached to a node here; it serves just as an identity that tweens can be tagged with.
class Owner : public engine::Component {};

TEST_F(TweenKill, ForgetOwnerDropsItsTweensAndSequencesHoldingOne) {
    Owner owner;
    int calls = 0;
    const Tween owned = tweens.move_local_x(a, 10, 1).owner(owner).on_complete([&] { ++calls; });
    Sequence s = tweens.sequence();
    // The owner is set on the child alone, yet the sequence goes too, because it holds an owned
    // tween.
    s.append(tweens.move_local_y(b, 10, 1).owner(owner)).on_complete([&] { ++calls; });
    const Tween free_one = tweens.move_local_x(b, 10, 1);
    tweens.forget_owner(owner);
    EXPECT_FALSE(owned.valid());
    EXPECT_FALSE(s.valid());
    EXPECT_TRUE(free_one.valid());
    step(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenKill, StaleHandleDoesNothingToTheTweenInItsSlot) {
    Tween stale = tweens.move_local_x(a, 10, 0.1f);
    step(0.1f);
    ASSERT_FALSE(stale.valid());
    int calls = 0;
    const Tween fresh =
        tweens.move_local_x(b, 10, 1).ease(Ease::Linear).on_complete([&] { ++calls; });
    // The calls below prove something only if both handles point at the same slot, so the test
    // stops here otherwise.
    ASSERT_EQ(fresh.handle().index, stale.handle().index); // the slot is reused
    stale.pause();
    stale.restart();
    stale.play_backwards();
    // If any of these settings reached the new tween, the 5 at half time or the single completion
    // below would be off.
    stale.delay(5).ease(Ease::InBack).loops(3).keep().on_complete(nullptr);
    stale.kill(true);
    EXPECT_FALSE(stale.is_playing());
    EXPECT_FALSE(stale.is_complete());
    EXPECT_EQ(stale.elapsed(), 0);
    EXPECT_EQ(stale.duration(), 0);
    step(0.5f);
    EXPECT_FLOAT_EQ(b.local_position().x, 5);
    step(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fresh.valid());
}

TEST_F(TweenKill, DefaultHandleDoesNothing) {
    Tween none;
    none.kill(true);
    none.restart();
    EXPECT_FALSE(none.valid());
    Sequence empty;
    // An empty handle takes nothing in, so the move stays free and reaches 1 by itself.
    empty.append(tweens.move_local_x(a, 1, 0.1f)).append_interval(1);
    EXPECT_FALSE(empty.valid());
    step(0.1f);
    EXPECT_EQ(ax(), 1);
}

// --- callbacks that change the tweens -------------------------------------------------------

using TweenCallback = TweenTest;

TEST_F(TweenCallback, KillsTweensBeforeAndAfterItselfDuringTheUpdate) {
    const Tween before = tweens.move_local_x(a, 10, 1).ease(Ease::Linear);
    Tween after;
    tweens.move_local_y(a, 1, 0.1f).on_complete([&] {
        tweens.kill(b);
        // The copy is needed because the handle is const; copies refer to the same tween.
        Tween(before).kill();
    });
    // Created after the tween with the callback, so it is killed before its turn in this update
    // and b does not move.
    after = tweens.move_local_x(b, 10, 1);
    step(0.1f);
    EXPECT_FALSE(before.valid());
    EXPECT_FALSE(after.valid());
    EXPECT_FLOAT_EQ(ax(), 1); // it had advanced before the callback ran
    EXPECT_EQ(b.local_position().x, 0);
    EXPECT_EQ(tweens.active_count(), 0);
}

TEST_F(TweenCallback, KillsItsOwnKeptTweenAndStillUsesWhatItHolds) {
    Tween self;
    std::vector<std::string> said;
    // A capture too big for the callback's inline storage: killing the tween must not free it
    // while it runs.
    const std::string words = "a sentence long enough to live on the heap";
    // The tween is kept, so it is the kill, not the completion, that makes the handle invalid. The
    // handle is captured by reference because it gets its value only after the callback is built.
    self = tweens.move_local_x(a, 1, 0.1f).keep().on_complete([&self, &said, words] {
        self.kill();
        said.push_back(words);
    });
    step(0.1f);
    EXPECT_FALSE(self.valid());
    EXPECT_EQ(said, std::vector<std::string>{words});
    EXPECT_EQ(ax(), 1);
}

TEST_F(TweenCallback, CreatesManyTweensWhileThePoolIsWalked) {
    std::vector<Tween> made;
    tweens.move_local_x(a, 1, 0.1f).on_complete([&] {
        for (int i = 0; i < 500; ++i)
            made.push_back(tweens.move_local_y(b, static_cast<float>(i), 1));
    });
    tweens.move_local_x(b, 3, 0.2f);
    step(0.1f);
    ASSERT_EQ(made.size(), 500u);
    // Tweens added during an update wait for the next one, so they have no elapsed time yet.
    for (const Tween& t : made)
        EXPECT_EQ(t.elapsed(), 0);
    step(0.1f);
    // This tween existed before the 500 were added and must still be advanced correctly after the
    // pool has grown.
    EXPECT_EQ(b.local_position().x, 3);
    for (const Tween& t : made)
        EXPECT_FLOAT_EQ(t.elapsed(), 0.1f);
}

TEST_F(TweenCallback, RestartsItsOwnTween) {
    int plays = 0;
    Tween self;
    self = tweens.move_local_x(a, 10, 0.1f).on_complete([&] {
        if (++plays < 3)
            self.restart();
    });
    // The callback restarts the tween twice. Plays end at steps one to three; the third lets it
    // end, so the remaining two steps change nothing.
    step(0.1f, 5);
    EXPECT_EQ(plays, 3);
    EXPECT_FALSE(self.valid());
}

TEST_F(TweenCallback, ChildCallbackKillsItsSequence) {
    int later = 0;
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 0.1f).on_complete([&] { s.kill(); }))
        .append(tweens.move_local_y(a, 10, 0.1f).on_complete([&] { ++later; }))
        .on_complete([&] { ++later; });
    // One step spans the whole sequence, but the kill in the first child's callback stops it
    // there: y stays at 0 and no later callback runs.
    step(1);
    EXPECT_FALSE(s.valid());
    EXPECT_EQ(later, 0);
    EXPECT_EQ(a.local_position(), (Vec3{10, 0, 0}));
}

TEST_F(TweenCallback, ChildCallbackGrowsThePoolWhileItsSequenceRuns) {
    std::vector<Tween> made;
    int later = 0;
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 0.1f).on_complete([&] {
         for (int i = 0; i < 300; ++i)
             made.push_back(tweens.move_local_z(b, 1, 1));
     }))
        .append(tweens.move_local_y(a, 10, 0.1f).on_complete([&] { ++later; }))
        .on_complete([&] { ++later; });
    // The step is still inside the sequence when 300 tweens are added, and it must carry on with
    // the second child and its own completion: two callbacks.
    step(1);
    EXPECT_EQ(later, 2);
    EXPECT_EQ(a.local_position(), (Vec3{10, 10, 0}));
    EXPECT_EQ(made.size(), 300u);
}

TEST_F(TweenCallback, KillByNodeWithCompleteFromACallback) {
    int calls = 0;
    tweens.move_local_x(b, 10, 5).on_complete([&] { ++calls; });
    // The kill completes another tween from within the update: b jumps to its end and its callback
    // runs nested in this one.
    tweens.move_local_x(a, 1, 0.1f).on_complete([&] { tweens.kill(b, true); });
    step(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(b.local_position().x, 10);
}

TEST_F(TweenCallback, UpdateCalledFromACallbackDoesNothing) {
    tweens.move_local_x(b, 10, 1).ease(Ease::Linear);
    tweens.move_local_x(a, 1, 0.1f).on_complete([&] { tweens.update(0.5f); });
    step(0.1f);
    // Only the outer 0.1 s counts. Had the nested update taken effect, b would be at 6.
    EXPECT_FLOAT_EQ(b.local_position().x, 1);
}

// --- kept tweens and controls ---------------------------------------------------------------

using TweenKeep = TweenTest;

TEST_F(TweenKeep, CompletedKeptTweenStaysValidAndRestartsFromItsFirstStart) {
    int calls = 0;
    Tween t = tweens.move_local_x(a, 10, 1).ease(Ease::Linear).keep().on_complete([&] { ++calls; });
    step(1);
    EXPECT_TRUE(t.valid());
    EXPECT_TRUE(t.is_complete());
    EXPECT_FALSE(t.is_playing());
    EXPECT_EQ(tweens.count(a), 1);
    // Moving the node by hand shows that a restart uses the start recorded on the first play, not
    // the present position.
    a.set_local_position({3, 0, 0});
    t.restart();
    EXPECT_EQ(ax(), 0); // back at once to the start read the first time
    EXPECT_TRUE(t.is_playing());
    step(0.5f);
    EXPECT_FLOAT_EQ(ax(), 5);
    step(0.5f);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenKeep, RestartWaitsOutTheDelayAgain) {
    Tween t = tweens.move_local_x(a, 10, 1).ease(Ease::Linear).delay(0.5f).keep();
    step(1.5f);
    // Delay and move have used up 1.5 s. After the restart, the first half second is waiting again
    // and the next brings x to 5.
    t.restart();
    step(0.5f);
    EXPECT_EQ(ax(), 0);
    step(0.5f);
    EXPECT_FLOAT_EQ(ax(), 5);
}

TEST_F(TweenKeep, PlayBackwardsReturnsToTheStartAndWaitsThere) {
    int calls = 0;
    Tween t = tweens.move_local_x(a, 10, 1).ease(Ease::Linear).keep().on_complete([&] { ++calls; });
    step(1);
    t.play_backwards();
    step(0.25f);
    EXPECT_FLOAT_EQ(ax(), 7.5f);
    step(1);
    EXPECT_EQ(ax(), 0);
    EXPECT_TRUE(t.valid());
    // Arriving at the start is not completion: the tween waits there, valid but idle. The two
    // calls counted below come from the two forward arrivals.
    EXPECT_FALSE(t.is_complete());
    EXPECT_FALSE(t.is_playing());
    step(1);
    EXPECT_EQ(ax(), 0);
    t.play_forward();
    step(1);
    EXPECT_EQ(ax(), 10);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenKeep, PlayBackwardsMidwayTurnsAround) {
    Tween t = tweens.move_local_x(a, 10, 1).ease(Ease::Linear);
    step(0.5f);
    // Turning around keeps the place in time: 0.5 s goes back to 0.25 s, then forward to 0.5 s
    // again. Neither end is reached, so the tween lives on without being kept.
    t.play_backwards();
    step(0.25f);
    EXPECT_FLOAT_EQ(ax(), 2.5f);
    t.play_forward();
    step(0.25f);
    EXPECT_FLOAT_EQ(ax(), 5);
}

TEST_F(TweenKeep, KeptSequencePlaysBackwardsThroughItsChildren) {
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 1).ease(Ease::Linear))
        .append(tweens.move_local_y(a, 10, 1).ease(Ease::Linear))
        .keep();
    step(2);
    ASSERT_TRUE(s.is_complete());
    s.play_backwards();
    // Going back from 2 s, the sequence passes 1.5 s with y half way and 0.5 s with x half way.
    // The last step is longer than what remains and stops at the start.
    step(0.5f);
    expect_near(a.local_position(), {10, 5, 0});
    step(1);
    expect_near(a.local_position(), {5, 0, 0});
    step(1);
    EXPECT_EQ(a.local_position(), (Vec3{}));
}

TEST_F(TweenKeep, PauseHoldsAndPlayGoesOn) {
    Tween t = tweens.move_local_x(a, 10, 1).ease(Ease::Linear);
    step(0.25f);
    t.pause();
    EXPECT_FALSE(t.is_playing());
    // Time spent paused is not made up: the move goes on from 0.25 s.
    step(1);
    EXPECT_FLOAT_EQ(ax(), 2.5f);
    t.play();
    EXPECT_TRUE(t.is_playing());
    step(0.25f);
    EXPECT_FLOAT_EQ(ax(), 5);
}

TEST_F(TweenKeep, CountsCoverWaitingPausedHeldAndKeptTweens) {
    tweens.move_local_x(a, 1, 1).delay(5);
    tweens.scale(a, 2, 1).pause();
    tweens.fade_sprite(a, 0, 0.1f).keep();
    Sequence s = tweens.sequence();
    s.append(tweens.rotate(a, {0, 0, 90}, 1));
    // Long enough for the 0.1 s fade to finish and stay as a kept tween, while the delayed one is
    // still waiting.
    step(0.2f);
    EXPECT_EQ(tweens.count(a), 4);
    EXPECT_EQ(tweens.count(b), 0);
    EXPECT_EQ(tweens.active_count(), 5); // the sequence counts too
    // Playing: the waiting one and the sequence; not the paused, kept-complete or held ones.
    EXPECT_EQ(tweens.playing_count(), 2);
}

} // namespace
