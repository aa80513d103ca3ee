/*
 * Pins down the order in which the engine runs component hooks, delayed calls, named operations,
 * cloning and clip events. Small components write node:what lines to a Journal shared through the
 * game, or disturb the tree from inside a hook. Each test builds a scene in code, advances it with
 * step(), and compares the lines that take() returns and clears. The expected lists show the
 * course of a frame: starts, then updates, then due calls, then queued destroys, then a pending
 * scene change. Times in the tests are sums of the step lengths, multiplied by the time scale.
 */
#include "engine/ClassRegistry.hpp"
#include "engine/Describe.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "support/TestGame.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using engine::Component;
using engine::Node;

namespace {

// Appends every hook it receives to a shared journal, tagged with its node's name.
struct Journal {
    std::vector<std::string> entries;
};

// Journals its hooks and operations. The names given in describe() are the ones by which invoke,
// call and clip events find ping and count, and the fields described there are those the clone
// test expects to be carried over.
class Probe : public Component {
  public:
    std::string label;
    // On instantiate, a target inside the copied subtree is swapped for its copy, while one
    // outside it is kept.
    engine::Handle<Node> buddy;

    static void describe(engine::Describe<Probe>& d) {
        d.field("label", &Probe::label)
            .field("buddy", &Probe::buddy)
            .operation("ping", &Probe::ping)
            .operation("count", &Probe::count);
    }
    void note(const std::string& what) {
        shared<Journal>().entries.push_back(node().name() + ":" + what);
    }
    void on_created() override { note("created"); }
    void on_activated() override { note("activated"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void on_deactivated() override { note("deactivated"); }
    void on_destroyed() override { note("destroyed"); }
    // Adding 0.5 before the cast rounds game time to hundredths of a second: at 0.2 s, 20.5
    // becomes ping@20, so small float errors in the summed steps do not show.
    void ping() { note("ping@" + std::to_string(static_cast<int>(game().time() * 100 + 0.5f))); }
    void count(int n) { note("count" + std::to_string(n)); }
};

// Adds a probe to a sibling during its own start, as puzzles add Property to their pieces.
class Adder : public Component {
  public:
    // The result of child() is used unchecked, so a scene with an Adder may be stepped only if a
    // sibling named late exists.
    void start() override { node().parent()->child("late")->add_component<Probe>(); }
};

// When activated, moves its own node the way its label says: "parent" under buddy, "last" to
// the end of its siblings.
class Mover : public Probe {
  public:
    void on_activated() override {
        // Journals first, so the line stands in the list before the move is asked for.
        Probe::on_activated();
        if (label == "parent")
            EXPECT_TRUE(node().set_parent(*buddy));
        else
            node().set_sibling_index(2);
    }
};

// Loads another scene from its update, as the title's restart would.
class Reloader : public Component {
  public:
    void update() override {
        // The load reports success at once but the root is swapped later, which the check below
        // relies on. The new scene holds no Reloader, so the load happens once.
        ASSERT_TRUE(
            engine::load_scene_text(
                game(),
                R"({"name": "second", "children": [{"name": "n", "components": [{"type": "Probe"}]}]})",
                "second.json")
                .loaded);
        EXPECT_EQ(game().root()->name(), "root") << "the frame goes on with the old scene";
    }
};

// From its update, turns another node off, the next time on again, and so on.
class Toggler : public Component {
  public:
    // Used unchecked in update(), so it must be set before the first step.
    Node* other = nullptr;
    bool on = false;
    void update() override {
        other->set_active(on);
        on = !on;
    }
};

// From its first update, puts two new probed nodes ahead of every other and hit-tests, which
// brings the game's tree order up to date in the middle of the update pass.
class Spawner : public Component {
  public:
    bool spawned = false;
    void update() override {
        if (spawned)
            return;
        spawned = true;
        // Each node goes to index 0, so new1, made last, ends up before new2. This lets the test
        // tell tree order from creation order.
        for (const char* name : {"new2", "new1"}) {
            Node& made = game().create_node(name, *game().root());
            made.add_component<Probe>();
            made.set_sibling_index(0);
        }
        (void)game().raycast({0, 0});
    }
};

engine::ClassRegistry& classes() {
    static engine::ClassRegistry c = [] {
        engine::ClassRegistry r;
        r.add<Probe>("Probe")
            .add<Adder>("Adder")
            .add<Mover>("Mover")
            .add<Reloader>("Reloader")
            .add<Toggler>("Toggler")
            .add<Spawner>("Spawner");
        return r;
    }();
    return c;
}

// Returns the live list rather than a copy, so a test can look at the last entry without emptying
// it.
std::vector<std::string>& journal(engine::Game& g) {
    return g.shared<Journal>().entries;
}

std::vector<std::string> take(engine::Game& g) {
    auto out = journal(g);
    journal(g).clear();
    return out;
}

} // namespace

TEST(EngineLifecycle, HooksRunInDocumentedOrderParentsFirst) {
    auto g = testing_support::make_game(classes());
    Node& parent = g->create_node("p", *g->root());
    Node& child = g->create_node("c", parent);
    parent.add_component<Probe>();
    child.add_component<Probe>();
    // Adding a component to an active node runs both hooks at once, without waiting for a step.
    EXPECT_EQ(take(*g),
              (std::vector<std::string>{"p:created", "p:activated", "c:created", "c:activated"}));
    g->step(0.1f);
    // Starts form a pass of their own: both nodes start before either one updates.
    EXPECT_EQ(take(*g), (std::vector<std::string>{"p:start", "c:start", "p:update", "c:update"}));
    parent.set_active(false);
    EXPECT_EQ(take(*g), (std::vector<std::string>{"p:deactivated", "c:deactivated"}));
    g->step(0.1f);
    EXPECT_TRUE(take(*g).empty()) << "inactive nodes get no update";
    parent.set_active(true);
    g->destroy(parent);
    EXPECT_EQ(take(*g), (std::vector<std::string>{"p:activated", "c:activated"}));
    EXPECT_NE(g->find("p"), nullptr) << "destroy waits for the end of the frame";
    g->step(0.1f);
    // Neither node starts a second time after its reactivation, and neither updates in the step
    // that frees it. Both are deactivated before the first is destroyed.
    EXPECT_EQ(take(*g), (std::vector<std::string>{"p:deactivated", "c:deactivated", "p:destroyed",
                                                  "c:destroyed"}));
    EXPECT_EQ(g->find("p"), nullptr);
}

// The pass asks every later component afresh once an update turned a node off or on.
TEST(EngineLifecycle, AnUpdateThatTurnsALaterNodeOffOrOnDecidesItsUpdateInTheSameFrame) {
    auto g = testing_support::make_game(classes());
    Toggler& toggler = *g->create_node("a", *g->root()).add_component<Toggler>();
    g->create_node("b", *g->root()).add_component<Probe>();
    Node& c = g->create_node("c", *g->root());
    c.add_component<Probe>();
    toggler.other = &c;
    // The first step turns c on, which it already is, so that step just uses up the start hooks
    // and flips the flag to off.
    toggler.on = true;
    g->step(0.1f);
    take(*g);
    toggler.on = false;
    g->step(0.1f);
    // The toggler stands before c in the tree, so its change counts within the same pass: c loses
    // its update here and gets it back in the next step, without a second start.
    EXPECT_EQ(take(*g), (std::vector<std::string>{"c:deactivated", "b:update"}));
    g->step(0.1f);
    EXPECT_EQ(take(*g), (std::vector<std::string>{"c:activated", "b:update", "c:update"}));
    g->step(0.1f);
    EXPECT_EQ(take(*g), (std::vector<std::string>{"c:deactivated", "b:update"}));
}

TEST(EngineLifecycle, AnUpdateThatReordersTheTreeLeavesEveryOtherComponentUpdatedOnceInOrder) {
    auto g = testing_support::make_game(classes());
    g->create_node("a", *g->root()).add_component<Probe>();
    g->create_node("spawner", *g->root()).add_component<Spawner>();
    g->create_node("b", *g->root()).add_component<Probe>();
    g->step(0.1f);
    // The spawner is at index 1 among root's children. Once two nodes slide in front, index 2
    // holds a, so a pass that merely counted positions would update a twice before it came to b.
    EXPECT_EQ(take(*g), (std::vector<std::string>{"a:created", "a:activated", "b:created",
                                                  "b:activated", "a:start", "b:start", "a:update",
                                                  "new2:created", "new2:activated", "new1:created",
                                                  "new1:activated", "b:update"}))
        << "the new components wait for the next frame's start pass";
    g->step(0.1f);
    // Tree order decides here, not creation order: new1 was made last but stands first.
    EXPECT_EQ(take(*g), (std::vector<std::string>{"new1:start", "new2:start", "new1:update",
                                                  "new2:update", "a:update", "b:update"}));
}

TEST(EngineLifecycle, InactiveNodeStartsAfterItsFirstActivation) {
    auto g = testing_support::make_game(classes());
    Node& n = g->create_node("n", *g->root());
    // The node is off before the probe is added, so created runs alone, and the other hooks wait
    // until the node is switched on.
    n.set_active(false);
    n.add_component<Probe>();
    g->step(0.1f);
    EXPECT_EQ(take(*g), (std::vector<std::string>{"n:created"}));
    n.set_active(true);
    g->step(0.1f);
    EXPECT_EQ(take(*g), (std::vector<std::string>{"n:activated", "n:start", "n:update"}));
}

TEST(EngineLifecycle, ComponentAddedDuringFrameStartsNextFrameBeforeDelayedCalls) {
    auto g = testing_support::make_game(classes());
    g->create_node("adder", *g->root()).add_component<Adder>();
    Node& late = g->create_node("late", *g->root());
    g->step(0.1f);
    // The probe arrives while the start pass is already running, so late gets neither start nor
    // update in this frame.
    EXPECT_EQ(take(*g), (std::vector<std::string>{"late:created", "late:activated"}));
    late.get_component<Probe>()->invoke("ping", 0);
    g->step(0.1f);
    // The ping has no delay, yet it runs after start and update. Two steps of 0.1 s give the 20.
    EXPECT_EQ(take(*g), (std::vector<std::string>{"late:start", "late:update", "late:ping@20"}));
}

TEST(EngineLifecycle, ASceneLoadedFromAHookReplacesTheOldOneAtTheEndOfTheFrame) {
    auto g = testing_support::make_game(classes());
    g->create_node("reloader", *g->root()).add_component<Reloader>();
    g->create_node("later", *g->root()).add_component<Probe>();
    take(*g);
    g->step(0.1f);
    // The old scene finishes its updates and is torn down before the hooks of the new one run; n
    // then starts in the following step.
    EXPECT_EQ(take(*g),
              (std::vector<std::string>{"later:start", "later:update", "later:deactivated",
                                        "later:destroyed", "n:created", "n:activated"}))
        << "the rest of the update pass runs on the old scene, which goes after the destroys";
    EXPECT_EQ(g->root()->name(), "second");
    g->step(0.1f);
    EXPECT_EQ(take(*g), (std::vector<std::string>{"n:start", "n:update"}));
}

TEST(EngineLifecycle, AHookThatMovesItsNodeDuringAnActivationWalkSkipsNoSibling) {
    struct Case {
        const char* move;
        std::vector<std::string> children_after;
    };
    // Here a is the first of three siblings. A move applied at once would shift b into its place,
    // and the walk could step over b; both kinds of move must still leave b and c activated.
    for (const Case& c : {Case{"parent", {"b", "c"}}, Case{"last", {"b", "c", "a"}}}) {
        SCOPED_TRACE(c.move);
        auto g = testing_support::make_game(classes());
        Node& elsewhere = g->create_node("elsewhere", *g->root());
        Node& p = g->create_node("p", *g->root());
        // The parent is off before its children exist, so adding the Mover does not run
        // on_activated, and label and buddy can be set first.
        p.set_active(false);
        auto* mover = g->create_node("a", p).add_component<Mover>();
        mover->label = c.move;
        mover->buddy = &elsewhere;
        g->create_node("b", p).add_component<Probe>();
        g->create_node("c", p).add_component<Probe>();
        take(*g);
        p.set_active(true);
        EXPECT_EQ(take(*g),
                  (std::vector<std::string>{"a:activated", "b:activated", "c:activated"}));
        std::vector<std::string> children;
        for (const auto& child : p.children())
            children.push_back(child->name());
        EXPECT_EQ(children, c.children_after) << "the move is applied once the walk is over";
        EXPECT_TRUE(g->log().contains("of root/p/a during a tree walk")) << "and logged";
    }
}

TEST(EngineDelayedCalls, OnceRepeatingCancelAndScaledTime) {
    auto g = testing_support::make_game(classes());
    auto* p = g->create_node("n", *g->root()).add_component<Probe>();
    g->step(0.1f);
    take(*g);
    // Time stands at 0.1 s, so ping falls due at 0.35 s and count at 0.2, 0.4 and 0.6 s.
    p->invoke("ping", 0.25f);
    p->invoke_repeating("count", 0.1f, 0.2f);
    EXPECT_TRUE(p->is_invoking("ping"));
    std::vector<std::string> fired;
    for (int i = 0; i < 6; ++i) {
        g->step(0.1f);
        for (auto& e : take(*g))
            if (e != "n:update")
                fired.push_back(e);
    }
    // The six steps end at 0.2 to 0.7 s. Ping fires in the one that ends at 0.4 s, ahead of the
    // count due there. The repeating call is given no argument, and count receives 0.
    EXPECT_EQ(fired, (std::vector<std::string>{"n:count0", "n:ping@40", "n:count0", "n:count0"}));
    p->cancel_invoke("count");
    g->set_time_scale(0);
    // Even a zero delay needs a step in which time moves. The 1 s step at scale 0 adds nothing to
    // 0.7 s, so the ping comes one step later, at 0.8 s, as ping@80.
    p->invoke("ping", 0);
    g->step(1.0f);
    EXPECT_EQ(take(*g), (std::vector<std::string>{"n:update"})) << "time scale 0 fires nothing";
    g->set_time_scale(1);
    g->step(0.1f);
    EXPECT_EQ(take(*g), (std::vector<std::string>{"n:update", "n:ping@80"}));
}

TEST(EngineDelayedCalls, KeepRunningWhileInactiveAndDroppedOnDestroy) {
    auto g = testing_support::make_game(classes());
    Node& n = g->create_node("n", *g->root());
    auto* p = n.add_component<Probe>();
    p->invoke("ping", 0.1f);
    n.set_active(false);
    g->step(0.1f);
    EXPECT_EQ(journal(*g).back(), "n:ping@10");
    p->invoke("ping", 0.5f);
    g->destroy(n);
    g->step(0.1f);
    // The second ping would be due at 0.6 s. It leaves the schedule together with its node, so the
    // 1 s step below passes that time without adding a line.
    EXPECT_EQ(g->scheduled_count(), 0u);
    g->step(1.0f);
    EXPECT_EQ(journal(*g).back(), "n:destroyed");
}

TEST(EngineDelayedCalls, UnknownOperationIsLoggedAndIgnored) {
    auto g = testing_support::make_game(classes());
    auto* p = g->create_node("n", *g->root()).add_component<Probe>();
    // The name is checked when the call is made, not when it would fall due, so nothing enters the
    // schedule.
    p->invoke("no_such_op", 0);
    EXPECT_FALSE(p->call("no_such_op"));
    EXPECT_EQ(g->scheduled_count(), 0u);
    EXPECT_TRUE(g->log().contains(engine::LogLevel::Error, "no_such_op"));
}

TEST(EngineCalls, NodeCallReachesTheComponentThatHasTheOperation) {
    auto g = testing_support::make_game(classes());
    Node& n = g->create_node("n", *g->root());
    // Adder comes first and describes no operations, so the lookup has to go past it to the Probe.
    // This scene has no node named late, so it must not be stepped.
    n.add_component<Adder>();
    n.add_component<Probe>();
    take(*g);
    EXPECT_TRUE(n.call("count", 7));
    EXPECT_EQ(take(*g), (std::vector<std::string>{"n:count7"}));
    EXPECT_FALSE(n.call("no_such_op"));
    EXPECT_TRUE(g->log().contains(engine::LogLevel::Error, "n has no component with operation"));
}

TEST(EngineCalls, TryCallRunsTheOperationOrReturnsFalseWithoutALogLine) {
    auto g = testing_support::make_game(classes());
    Node& n = g->create_node("n", *g->root());
    n.add_component<Adder>();
    n.add_component<Probe>();
    take(*g);
    // Comparing the number of lines catches an added one whatever its level or wording.
    const std::size_t lines = g->log().lines().size();
    EXPECT_FALSE(n.try_call("no_such_op"));
    EXPECT_EQ(g->log().lines().size(), lines);
    EXPECT_TRUE(n.try_call("count", 2));
    EXPECT_EQ(take(*g), (std::vector<std::string>{"n:count2"}));
}

TEST(EngineClone, CopiesSubtreeAndRemapsReferencesIntoTheCopy) {
    auto g = testing_support::make_game(classes());
    Node& tmpl = g->create_node("tmpl", *g->root());
    Node& inner = g->create_node("inner", tmpl);
    Node& outside = g->create_node("outside", *g->root());
    inner.add_sprite().picture = "item.svg";
    inner.add_collider().is_trigger = true;
    // The two buddies cover both sides of the remapping: a points at a node inside the template, b
    // at one outside it.
    auto* a = tmpl.add_component<Probe>();
    a->label = "template";
    a->buddy = &inner;
    auto* b = inner.add_component<Probe>();
    b->buddy = &outside;
    take(*g);
    Node* copy = g->instantiate(tmpl, *g->root());
    ASSERT_NE(copy, nullptr);
    // The whole copy is created before its activation begins, with the parent first in both
    // rounds.
    EXPECT_EQ(take(*g), (std::vector<std::string>{"tmpl:created", "inner:created", "tmpl:activated",
                                                  "inner:activated"}));
    auto* ca = copy->get_component<Probe>();
    EXPECT_EQ(ca->label, "template");
    EXPECT_EQ(ca->buddy, copy->child("inner")) << "reference inside the copy points into it";
    EXPECT_EQ(copy->child("inner")->get_component<Probe>()->buddy, &outside);
    EXPECT_EQ(copy->child("inner")->sprite()->picture, "item.svg");
    EXPECT_TRUE(copy->child("inner")->collider()->is_trigger);
    // The template is child 0 and outside is child 1, so the copy was appended at the end.
    EXPECT_EQ(copy->sibling_index(), 2);
}

namespace {

// A probe node playing a clip of 0.5 s with events at its start and at 0.3 s; the first
// frame has passed.
Node& animated_probe(engine::Game& g) {
    Node& n = g.create_node("n", *g.root());
    n.add_component<Probe>();
    auto& player = n.add_animation();
    engine::AnimationClip clip;
    clip.name = "open";
    clip.length = 0.5f;
    clip.events = {{0.0f, "count", 1}, {0.3f, "count", 2}};
    // Moves x from 0 to 10 over the full length of the clip, so a final x of 10 shows that the
    // last key was reached.
    clip.tracks = {{"", engine::TrackProperty::Position, {{0, {0, 0, 0}}, {0.5f, {10, 0, 0}}}}};
    player.clips.push_back(clip);
    g.step(0.01f);
    take(g);
    return n;
}

// The clip events in the journal of `frames` steps of 0.1 s.
std::vector<std::string> events_over(engine::Game& g, int frames) {
    std::vector<std::string> events;
    for (int i = 0; i < frames; ++i) {
        g.step(0.1f);
        // Searching backwards from position 0 can match just at the front of the line, so this
        // keeps the count lines and drops n:update.
        for (auto& e : take(g))
            if (e.rfind("n:count", 0) == 0)
                events.push_back(e);
    }
    return events;
}

} // namespace

TEST(EngineAnimation, ClipEventsCallNamedOperationsWithTheirArgument) {
    auto g = testing_support::make_game(classes());
    Node& n = animated_probe(*g);
    EXPECT_FALSE(n.play_animation("missing"));
    ASSERT_TRUE(n.play_animation("open"));
    // Six steps cover 0.6 s, more than the clip's 0.5 s, so each event fires once and playback has
    // stopped.
    EXPECT_EQ(events_over(*g, 6), (std::vector<std::string>{"n:count1", "n:count2"}));
    EXPECT_FALSE(n.animation()->playing);
    EXPECT_FLOAT_EQ(n.local_position().x, 10);
}

TEST(EngineAnimation, AClipStartedAtTimeScaleZeroFiresItsStartOnceTimeMoves) {
    auto g = testing_support::make_game(classes());
    Node& n = animated_probe(*g);
    g->set_time_scale(0);
    ASSERT_TRUE(n.play_animation("open"));
    // Frames that add no time must neither fire the event at 0 s nor use it up; it has to come
    // once the scale is back at 1.
    EXPECT_TRUE(events_over(*g, 3).empty()) << "nothing fires while the game stands still";
    g->set_time_scale(1);
    EXPECT_EQ(events_over(*g, 6), (std::vector<std::string>{"n:count1", "n:count2"}));
}
