/*
 * Checks how pointer, key and trigger input reaches components, by driving a headless harness and
 * comparing journals of hook calls. The fixture gives each test a bare root, and box() fills it
 * with nodes that carry a 100 by 100 collider and a Listener. Listener and Lifetime append
 * node:event lines to one Events object in the game's shared state, so lines from different nodes
 * keep their relative order. take() reads and empties that journal, which lets a test compare
 * exactly what one action caused.
 */
#include "backends/headless/Harness.hpp"
#include "engine/ClassRegistry.hpp"
#include "engine/Describe.hpp"
#include "engine/Node.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using engine::Component;
using engine::Node;

namespace {

struct Events {
    std::vector<std::string> seen;
};

class Listener : public Component {
  public:
    void note(const std::string& e) { shared<Events>().seen.push_back(node().name() + ":" + e); }
    void on_pointer_down() override { note("down"); }
    void on_pointer_drag() override { note("drag"); }
    void on_pointer_up() override { note("up"); }
    void on_pointer_click() override { note("click"); }
    void on_pointer_cancel() override { note("cancel"); }
    void on_pointer_enter() override { note("enter"); }
    void on_pointer_exit() override { note("exit"); }
    // The other node's name goes into the line, so a test sees both sides of a contact, as in
    // item:tenter target and target:tenter item.
    void on_trigger_enter(Node& other) override { note("tenter " + other.name()); }
    void on_trigger_exit(Node& other) override { note("texit " + other.name()); }
};

// Notes the lifecycle hooks that come with a press ending early.
class Lifetime : public Component {
  public:
    void note(const std::string& e) { shared<Events>().seen.push_back(node().name() + ":" + e); }
    void on_deactivated() override { note("deactivated"); }
    void on_destroyed() override { note("destroyed"); }
};

const engine::ClassRegistry& classes() {
    // Built once, on the first call, and kept for the whole run, so the fixtures of later tests
    // use the same registry.
    static engine::ClassRegistry c = [] {
        engine::ClassRegistry r;
        r.add<Listener>("Listener").add<Lifetime>("Lifetime");
        return r;
    }();
    return c;
}

class EngineInput : public ::testing::Test {
  protected:
    EngineInput() : h(classes()) { h.game().set_root(std::make_unique<Node>(h.game(), "root")); }
    Node& box(const std::string& name, engine::Vec3 at, int order = 0, bool trigger = false) {
        Node& n = h.game().create_node(name, *h.game().root());
        n.set_local_position(at);
        n.add_collider().size = {100, 100};
        n.collider()->is_trigger = trigger;
        if (order)
            n.add_sprite().sorting_order = order;
        n.add_component<Listener>();
        return n;
    }
    std::vector<std::string> take() {
        // Copies before clearing, so the next call returns just what was noted in between.
        auto out = h.game().shared<Events>().seen;
        h.game().shared<Events>().seen.clear();
        return out;
    }
    headless::Harness h;
};

} // namespace

TEST_F(EngineInput, PressDragAndReleaseGoToThePressedNode) {
    box("a", {0, 0, 0});
    box("b", {300, 0, 0});
    h.press_at({0, 0});
    h.move_at({300, 0});
    h.release_at({300, 0});
    // Leaving a and entering b are reported before the drag, yet the drag and the up still go to
    // a, which took the press.
    EXPECT_EQ(take(), (std::vector<std::string>{"a:enter", "a:down", "a:exit", "b:enter", "a:drag",
                                                "a:up"}))
        << "no click: released over another node";
    h.tap_at({300, 0});
    // No b:enter here, because the pointer already rested on b after the release.
    EXPECT_EQ(take(), (std::vector<std::string>{"b:down", "b:up", "b:click"}));
    EXPECT_TRUE(h.game().input().pointer_went_up());
}

TEST_F(EngineInput, TopmostBySortingOrderThenDepthThenTreeOrder) {
    box("low", {0, 0, 0}, 1);
    box("high", {0, 0, 0}, 5);
    box("later", {0, 0, 0}, 1);
    EXPECT_EQ(h.game().raycast({0, 0})->name(), "high");
    // With high off, low and later tie on order 1 and on depth, so the later one in the tree wins;
    // moving low to z -1 then settles it by depth.
    h.find("high")->set_active(false);
    EXPECT_EQ(h.game().raycast({0, 0})->name(), "later");
    h.find("low")->set_local_position({0, 0, -1});
    EXPECT_EQ(h.game().raycast({0, 0})->name(), "low") << "nearer to the camera wins the tie";
    EXPECT_EQ(h.game().raycast({1000, 1000}), nullptr);
}

TEST_F(EngineInput, AColliderSquashedToNothingIsHitNowhere) {
    struct Case {
        const char* name;
        engine::Vec3 own_scale;
        engine::Vec3 parent_scale;
    };
    for (const Case& c :
         {Case{"zero scale", {0, 0, 1}, {1, 1, 1}}, Case{"zero width", {0, 1, 1}, {1, 1, 1}},
          Case{"zero parent", {1, 1, 1}, {0, 0, 1}}}) {
        SCOPED_TRACE(c.name);
        h.game().set_root(std::make_unique<Node>(h.game(), "root"));
        box("holder", {300, 0, 0}).set_local_scale(c.parent_scale);
        Node& flat = box("flat", {0, 0, 0}, 0, true);
        EXPECT_TRUE(flat.set_parent(*h.find("holder")));
        flat.set_local_scale(c.own_scale);
        Node& item = box("item", {300, 0, 0}, 0, true); // a trigger overlapping it
        // The holder sits at 300 as well; without its collider it cannot take the tap there in
        // place of item.
        h.find("holder")->remove_collider();
        h.tap_at({0, 0});
        h.tap_at({300, 0});
        // The search covers the whole line, so it catches flat's own events as well as item:tenter
        // flat.
        for (const std::string& e : take())
            EXPECT_EQ(e.find("flat"), std::string::npos) << e;
        EXPECT_EQ(h.game().raycast({300, 0}), &item);
        EXPECT_EQ(h.game().raycast({0, 0}), nullptr) << "not at the world origin either";
    }
}

TEST_F(EngineInput, APressWhoseNodeGoesAwayIsCancelledInsteadOfReleased) {
    using Journal = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(engine::Game&, Node& pressed)> end;
        Journal until_release; // after the press, before the release
        Journal at_release;
    };
    // A destroy only queues the node, so its two cases differ. When the release comes in the same
    // frame, the cancel goes out before the end of the frame deactivates the node; when the frame
    // ends first, the deactivation comes before the cancel.
    const Case cases[] = {
        {"hidden",
         [](engine::Game&, Node& n) { n.set_active(false); },
         {"a:deactivated", "a:cancel"},
         {}},
        {"parent hidden",
         [](engine::Game&, Node& n) { n.parent()->set_active(false); },
         {"a:deactivated", "a:cancel"},
         {}},
        {"destroyed, released in the same frame",
         [](engine::Game& g, Node& n) { g.destroy(n); },
         {},
         {"a:cancel", "a:deactivated", "a:destroyed"}},
        {"destroyed, the frame over before the release",
         [](engine::Game& g, Node& n) {
             g.destroy(n);
             g.step(0.1f);
         },
         {"a:deactivated", "a:cancel", "a:destroyed"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.game().set_root(std::make_unique<Node>(h.game(), "root"));
        take(); // the last case's scene goes
        Node& a = box("a", {0, 0, 0});
        a.add_component<Lifetime>();
        EXPECT_TRUE(a.set_parent(h.game().create_node("group", *h.game().root())));
        h.press_at({0, 0});
        EXPECT_EQ(take(), (Journal{"a:enter", "a:down"}));
        c.end(h.game(), a);
        EXPECT_EQ(take(), c.until_release);
        h.release_at({0, 0});
        EXPECT_EQ(take(), c.at_release) << "no release and no click after a cancel";
    }
}

TEST_F(EngineInput, PolledStateLastsOneFrame) {
    h.press_at({0, 0});
    EXPECT_TRUE(h.game().input().pointer_went_down());
    EXPECT_TRUE(h.game().input().pointer_held());
    h.frame();
    EXPECT_FALSE(h.game().input().pointer_went_down());
    EXPECT_TRUE(h.game().input().pointer_held());
    h.game().input().push_key_down(engine::Key::Escape);
    h.frame();
    // The key edge shows after one frame and must be gone after the next, while held stays true
    // because no key up is pushed.
    EXPECT_TRUE(h.game().input().key_went_down(engine::Key::Escape));
    h.frame();
    EXPECT_FALSE(h.game().input().key_went_down(engine::Key::Escape));
    EXPECT_TRUE(h.game().input().key_held(engine::Key::Escape));
}

TEST_F(EngineInput, TriggerEnterAndExitOncePerCrossingNeverAfterDestroy) {
    Node& item = box("item", {0, 0, 0}, 0, true);
    box("target", {500, 0, 0});
    h.frame();
    take();
    // Boxes 100 wide overlap when their centres are less than 100 apart: with target at 500, x 450
    // is 50 away and touches, x 100 is 400 away and does not. The moves to 460 and 470 stay inside
    // and must add no lines, so the six positions give enter, exit, enter.
    for (float x : {100.0f, 450.0f, 460.0f, 470.0f, 100.0f, 450.0f}) {
        item.set_local_position({x, 0, 0});
        h.frame();
    }
    EXPECT_EQ(take(), (std::vector<std::string>{"item:tenter target", "target:tenter item",
                                                "item:texit target", "target:texit item",
                                                "item:tenter target", "target:tenter item"}));
    // Item goes while it still overlaps target; neither side may get an exit, in this frame or the
    // next.
    h.game().destroy(item);
    h.frame();
    h.frame();
    EXPECT_EQ(take(), std::vector<std::string>{});
}
