/*
 * Checks that references to engine objects and to scheduled calls go dead when what they point at
 * is gone. Objects are freed by stepping the game after a destroy, or by replacing the root, and
 * the handles must then read null even if new objects have been created since. Call handles follow
 * the same idea: they are pending until the call has run, is cancelled or loses its component. A
 * counter shared by the whole game tells how many calls really ran.
 */
#include "engine/Handle.hpp"

#include "engine/ClassRegistry.hpp"
#include "engine/Describe.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "support/TestGame.hpp"

#include <gtest/gtest.h>

using engine::Component;
using engine::Handle;
using engine::Node;

namespace {

struct Calls {
    int pings = 0;
};

class Pinger : public Component {
  public:
    // Registers ping under a name, which is how invoke and invoke_repeating find it.
    static void describe(engine::Describe<Pinger>& d) { d.operation("ping", &Pinger::ping); }
    void ping() { ++shared<Calls>().pings; }
};

const engine::ClassRegistry& classes() {
    static const engine::ClassRegistry c = [] {
        engine::ClassRegistry r;
        r.add<Pinger>("Pinger");
        return r;
    }();
    return c;
}

} // namespace

TEST(EngineHandle, ReadsTheTargetUntilItIsFreedAtTheEndOfTheFrame) {
    auto g = testing_support::make_game(classes());
    Node& parent = g->create_node("parent", *g->root());
    // The child is never destroyed directly; it has to go together with its parent.
    Node& child = g->create_node("child", parent);
    Handle<Node> node = &child;
    Handle<Pinger> pinger = child.add_component<Pinger>();
    // A handle may also be typed as the base class, and it must go dead just as the exact type
    // does.
    Handle<Component> as_base = child.components().front().get();

    g->destroy(parent);
    EXPECT_EQ(node, &child) << "a node being destroyed is still there during its frame";
    EXPECT_TRUE(pinger);
    g->step(0.1f);
    EXPECT_EQ(node, nullptr);
    EXPECT_FALSE(pinger);
    EXPECT_EQ(as_base.get(), nullptr);

    // New objects take the freed places in the table; the old handles must not reach them.
    Node& successor = g->create_node("successor", *g->root());
    // Creates a component as well as nodes, so that places of both kinds are taken again.
    successor.add_component<Pinger>();
    g->create_node("another", *g->root());
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(pinger, nullptr);
    EXPECT_EQ(Handle<Node>(&successor)->name(), "successor");
}

TEST(EngineHandle, ReferencesIntoAReplacedSceneReadNull) {
    auto g = testing_support::make_game(classes());
    Handle<Node> old_root = g->root();
    Handle<Pinger> old = g->create_node("a", *g->root()).add_component<Pinger>();
    // Replacing the root frees the old scene at once; no step is needed before the handles read
    // null.
    g->set_root(std::make_unique<Node>(*g, "second"));
    EXPECT_EQ(old_root, nullptr);
    EXPECT_EQ(old, nullptr);
    Handle<Node> now = g->root();
    EXPECT_EQ(now->name(), "second");
    EXPECT_EQ(now, Handle<Node>(g->root())) << "two handles to one node are equal";
    EXPECT_FALSE(now == old_root);
}

TEST(EngineHandle, DefaultAndNullHandlesReachNothing) {
    EXPECT_EQ(Handle<Node>(), nullptr);
    EXPECT_EQ(Handle<Node>(nullptr).get(), nullptr);
    EXPECT_FALSE(Handle<Pinger>());
    // It has an address but no node, so a handle cannot refer to it and reads null.
    Pinger detached; // not on a node: no place in any table
    EXPECT_EQ(Handle<Pinger>(&detached), nullptr);
}

TEST(EngineDelayedCalls, AHandleCancelsOneCallAndGoesStaleOnceItRan) {
    auto g = testing_support::make_game(classes());
    auto* p = g->create_node("n", *g->root()).add_component<Pinger>();
    const engine::CallHandle first = p->invoke("ping", 0.1f);
    // Same operation and same delay as the first, yet a separate call with a handle of its own.
    const engine::CallHandle second = p->invoke("ping", 0.1f);
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(g->is_pending(first));
    g->cancel(first);
    EXPECT_FALSE(g->is_pending(first));
    EXPECT_TRUE(g->is_pending(second)) << "only that one call is dropped";
    // Both calls would have come due in this step; one was cancelled, so the count is 1 and not 2.
    g->step(0.1f);
    EXPECT_EQ(g->shared<Calls>().pings, 1);
    EXPECT_FALSE(g->is_pending(second)) << "a call that ran is no longer pending";
    g->cancel(second); // stale: nothing happens

    const engine::CallHandle repeating = p->invoke_repeating("ping", 0, 0.1f);
    // An unknown name schedules nothing, and its handle is never pending.
    EXPECT_FALSE(g->is_pending(p->invoke("no_such_operation", 0)));
    // The repeating call has no initial delay, so it runs in this step and brings the count to 2.
    g->step(0.1f);
    EXPECT_TRUE(g->is_pending(repeating)) << "a repeating call stays pending after it ran";
    // The next repeat would fall in the following step, so a count that stays at 2 shows that the
    // destroy took effect first.
    g->destroy(p->node());
    g->step(0.1f);
    EXPECT_FALSE(g->is_pending(repeating)) << "destroying the component drops its calls";
    EXPECT_EQ(g->shared<Calls>().pings, 2) << "nor does it run in the frame of the destroy";
}
