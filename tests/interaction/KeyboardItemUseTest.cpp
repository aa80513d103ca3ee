// An item of the bar used from the keyboard: Enter picks it up, Tab moves the ring to a
// target, Enter drops it there, as a drag by the pointer would, and under the same gate.

#include "engine/FocusRing.hpp"
#include "interaction/InteractionGame.hpp"

#include <gtest/gtest.h>

namespace interaction::test {
namespace {

using Items = std::vector<int>;

// Presses Tab until the ring is on the node; false after a whole round without it.
bool focus(InteractionGame& g, const engine::Node& node) {
    for (std::size_t i = 0; i <= g.game().focus_ring().tappable().size(); ++i) {
        if (g.game().focus_ring().focused() == &node)
            return true;
        g.harness().key(engine::Key::Tab);
    }
    return g.game().focus_ring().focused() == &node;
}

void enter(InteractionGame& g) {
    g.harness().key(engine::Key::Enter);
    g.harness().frames(2);
}

TEST(InteractionKeyboardItemUse, EnterPicksTheItemAndDropsItOnTheRingedTarget) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 3, 7});
    g.harness().run(0.3f);
    ASSERT_TRUE(focus(g, g.item(g.slot_of(3))));
    enter(g);
    EXPECT_TRUE(g.game().focus_ring().carrying());
    EXPECT_FALSE(g.flag(g.registry().hit_arr, 3)) << "nothing is used on picking up";

    ASSERT_TRUE(focus(g, g.node("Bg1/board1")));
    enter(g);
    EXPECT_FALSE(g.game().focus_ring().carrying());
    EXPECT_TRUE(g.flag(g.registry().hit_arr, 3));
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 7}));
    EXPECT_FALSE(g.logged_errors()) << g.log_text();
}

TEST(InteractionKeyboardItemUse, AWrongTargetOrTheItemItselfSendsItBackToItsSlot) {
    for (const char* target : {"Bg1/board12", ""}) {
        SCOPED_TRACE(target);
        InteractionGame g;
        g.play_holding({0, 0, 0, 0, 3, 7});
        g.harness().run(0.3f);
        engine::NodeRef item = g.item(g.slot_of(3));
        const engine::Vec3 rest = item.local_position();
        ASSERT_TRUE(focus(g, item));
        enter(g);
        ASSERT_TRUE(g.game().focus_ring().carrying());
        if (*target) {
            ASSERT_TRUE(focus(g, g.node(target)));
        }
        enter(g);
        g.harness().run(0.5f);
        EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 3, 7}));
        EXPECT_EQ(g.item(g.slot_of(3)).local_position(), rest);
        EXPECT_FALSE(g.game().focus_ring().carrying());
    }
}

TEST(InteractionKeyboardItemUse, LockedInputTakesNoPickUp) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 3, 7});
    g.harness().run(0.3f);
    ASSERT_TRUE(focus(g, g.item(g.slot_of(3))));
    g.registry().mouse_enabled = false;
    enter(g);
    EXPECT_FALSE(g.game().focus_ring().carrying()) << "the press was refused, so it is let go";
    g.registry().mouse_enabled = true;
    ASSERT_TRUE(focus(g, g.node("Bg1/board1")));
    enter(g);
    EXPECT_FALSE(g.flag(g.registry().hit_arr, 3));
}

} // namespace
} // namespace interaction::test
