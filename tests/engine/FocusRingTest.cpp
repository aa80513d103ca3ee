/*
 * Drives keyboard focus through a headless game and checks what it reaches, taps and draws.
 * Scripted keys go in through the harness player, frames run until that script is used up, and
 * small components record the pointer events they receive in a log shared by the whole game. The
 * tests then compare that log, the name of the focused node and the ring's line with what a real
 * pointer could have done. Since the log keeps growing, a test empties it before the step it wants
 * to examine.
 */
#include "engine/FocusRing.hpp"

#include "backends/headless/Harness.hpp"
#include "engine/ClassRegistry.hpp"
#include "engine/Describe.hpp"
#include "engine/DrawList.hpp"
#include "engine/Node.hpp"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using engine::Component;
using engine::Key;
using engine::Node;

namespace {

// Kept as shared state of the game, so components on different nodes append to one list and the
// order of events across nodes is preserved.
struct Clicks {
    std::vector<std::string> seen;
};

class Clickable : public Component {
  public:
    void on_pointer_down() override { note("down"); }
    void on_pointer_click() override { note("click"); }

  private:
    // Writes entries such as "a:down@7", where the number is the frame. That lets a test check the
    // timing of a tap and not just its order.
    void note(const std::string& e) {
        shared<Clicks>().seen.push_back(node().name() + ":" + e + "@" +
                                        std::to_string(game().frame_count()));
    }
};

// Draws a stroke from the node it is pressed on, as a connect-the-dots lock does: every node
// of it notes the pointer coming in and the release.
class Stroke : public Component {
  public:
    void on_pointer_down() override {
        drawing() = true;
        note();
    }
    // Entering counts only while a stroke is under way; moving over a node without a press leaves
    // no trace.
    void on_pointer_enter() override {
        if (drawing())
            note();
    }
    void on_pointer_up() override {
        drawing() = false;
        shared<Clicks>().seen.push_back("up");
    }
    // True only between press and release. While it holds, Enter on another focused node carries
    // the held pointer there instead of making a fresh tap.
    [[nodiscard]] bool strokes_by_press() const override { return drawing(); }

  private:
    void note() { shared<Clicks>().seen.push_back(node().name()); }
    // One flag for the whole game, not one per node: the press lands on one node and the following
    // nodes must know of it when the pointer enters them.
    [[nodiscard]] bool& drawing() const { return shared<StrokeState>().drawing; }
    struct StrokeState {
        bool drawing = false;
    };
};

// Steers by the arrows, as the box-pushing board does.
class ArrowReader : public Component {
  public:
    // The claim is made again on each update.
    void update() override { game().input().claim_arrow_keys(); }
};

const engine::ClassRegistry& classes() {
    // Built on first use and kept until the program ends, so it outlives each harness that is made
    // with it.
    static engine::ClassRegistry c = [] {
        engine::ClassRegistry r;
        r.add<Clickable>("Clickable").add<ArrowReader>("ArrowReader").add<Stroke>("Stroke");
        return r;
    }();
    return c;
}

class FocusRingTest : public ::testing::Test {
  protected:
    // Each test starts from an empty root of its own, so the boxes it adds are the only things to
    // focus.
    FocusRingTest() : h(classes()) { h.game().set_root(std::make_unique<Node>(h.game(), "root")); }
    // A tappable square reaching 50 units to each side of its position. The sprite gives it a
    // drawing order, which decides who wins where boxes overlap.
    Node& box(const std::string& name, engine::Vec3 at, int order = 0) {
        Node& n = h.game().create_node(name, *h.game().root());
        n.set_local_position(at);
        n.add_collider().size = {100, 100};
        n.add_sprite().sorting_order = order;
        n.add_component<Clickable>();
        return n;
    }
    engine::FocusRing& ring() { return h.game().focus_ring(); }
    // Reads "none" when nothing is focused or when the focused node is gone.
    std::string focused() { return ring().focused() ? ring().focused()->name() : "none"; }
    // The names focused by pressing `key` (with Shift when asked) `count` times.
    std::vector<std::string> walk(Key key, int count, bool shifted = false) {
        std::vector<std::string> seen;
        for (int i = 0; i < count; ++i) {
            if (shifted)
                h.player().key_with_shift(key);
            else
                h.player().key(key);
            // Each press is played out before the focus is read, so an entry is the result of
            // exactly one key press.
            play();
            seen.push_back(focused());
        }
        return seen;
    }
    // Feeds one portion of the script and then runs a frame, until nothing is left. It returns
    // right after the frame that handled the last input, so state that lasts for one frame can
    // still be checked.
    void play() {
        std::string unused;
        while (!h.player().idle()) {
            h.player().give_input(unused);
            h.frame();
        }
    }
    // Returns the log and empties it, so the next call shows only what happened in between.
    std::vector<std::string> take() {
        auto out = h.game().shared<Clicks>().seen;
        h.game().shared<Clicks>().seen.clear();
        return out;
    }
    headless::Harness h;
};

} // namespace

TEST_F(FocusRingTest, OffersWhatATapCouldReachInReadingOrder) {
    box("bottom", {0, -200, 0});
    box("top_right", {300, 200, 0});
    box("top_left", {-300, 198, 0}); // a little lower, still on the top row
    box("middle", {0, 0, 0});
    box("covered", {400, 0, 0});
    // Lies exactly over "covered" with a higher order, so no tap can reach the lower box and it is
    // left out.
    box("cover", {400, 0, 0}, 5);
    box("hidden", {-400, 0, 0}).set_active(false);
    box("off_screen", {2000, 0, 0});
    box("disabled", {-200, -100, 0}).collider()->enabled = false;

    using Names = std::vector<std::string>;
    // The sixth press wraps round, which leaves the focus on top_left for the steps that follow.
    EXPECT_EQ(walk(Key::Tab, 6),
              (Names{"top_left", "top_right", "middle", "cover", "bottom", "top_left"}))
        << "top to bottom, then left to right, round again at the end";
    EXPECT_EQ(walk(Key::Tab, 2, true), (Names{"bottom", "cover"})) << "Shift+Tab goes back";
    // The arrows walk the same order as Tab: Down and Right go forwards, Up and Left go back.
    EXPECT_EQ(walk(Key::Down, 1), (Names{"bottom"}));
    EXPECT_EQ(walk(Key::Up, 1), (Names{"cover"}));
    EXPECT_EQ(walk(Key::Right, 1), (Names{"bottom"}));
    EXPECT_EQ(walk(Key::Left, 2), (Names{"cover", "middle"}));

    // The focus is on middle, which becomes the first of middle, cover and bottom, so one step
    // back wraps to the end.
    h.find("top_left")->set_active(false);
    h.find("top_right")->set_active(false);
    EXPECT_EQ(walk(Key::Tab, 1, true), (Names{"bottom"})) << "backwards round the start";
    h.find("bottom")->set_active(false);
    EXPECT_EQ(walk(Key::Tab, 1, true), (Names{"cover"}))
        << "from a node gone from the order, backwards starts at the last";
    // The order is now covered, then middle. The focused node has left it, so going forwards
    // starts at the first.
    h.find("cover")->set_active(false);
    h.find("covered")->set_local_position({0, 300, 0});
    EXPECT_EQ(walk(Key::Tab, 1), (Names{"covered"})) << "uncovered, it joins in its place";
}

TEST_F(FocusRingTest, EnterOrSpaceTapsTheFocusedNodeAsAPointerWould) {
    box("a", {0, 0, 0});
    box("b", {0, -200, 0});
    for (Key tap : {Key::Enter, Key::Space}) {
        walk(Key::Tab, 1);
        const std::string name = focused();
        // Drops whatever has been logged so far, so that the comparison below sees this tap alone.
        take();
        h.player().key(tap);
        play();
        // play() ends on the frame of the release, so the press was one frame earlier: with a
        // count of 8, the log should read down@7 and click@8.
        const auto pressed_at = h.game().frame_count() - 1;
        const std::vector<std::string> expected{name + ":down@" + std::to_string(pressed_at),
                                                name + ":click@" + std::to_string(pressed_at + 1)};
        EXPECT_EQ(take(), expected) << "press one frame, release the next, like a tap";
        EXPECT_TRUE(h.game().input().pointer_went_up());
    }
}

TEST_F(FocusRingTest, ANodePartlyCoveredOrPartlyOffTheScreenIsTappedWhereItShows) {
    const float right = h.game().canvas().visible_half_extent().x;
    box("door", {0, 0, 0});
    // Spans x from -10 to 90 and so hides the door's centre at 0; only the strip from -50 to -10
    // can still be tapped.
    box("menu", {40, 0, 0}, 5); // over the door's centre and right half
    // Its centre is 30 past the screen's edge and its half width is 50, so a strip 20 wide remains
    // visible.
    box("edge", {right + 30, 0, 0});
    EXPECT_EQ(walk(Key::Tab, 3), (std::vector<std::string>{"door", "menu", "edge"}));
    // The door shows left of x = -10; the edge left of the screen's edge.
    for (const auto& [name, shows_below_x] :
         {std::pair{"door", -10.0f}, std::pair{"edge", right}}) {
        // Ends because the walk above has shown that both names come up in the order.
        while (focused() != name)
            walk(Key::Tab, 1);
        take();
        h.player().key(Key::Enter);
        play();
        const std::vector<std::string> seen = take();
        // Stops the test here if the count is wrong, since the next lines index both entries.
        ASSERT_EQ(seen.size(), 2u) << name;
        EXPECT_EQ(seen[0].rfind(std::string(name) + ":down", 0), 0u) << seen[0];
        EXPECT_EQ(seen[1].rfind(std::string(name) + ":click", 0), 0u) << seen[1];
        // The pointer stays where the tap was made, so its position tells which spot was chosen.
        EXPECT_LT(h.game().input().pointer_world().x, shows_below_x) << name;
    }
}

TEST_F(FocusRingTest, NothingIsTappedWhereAPointerCouldNotTap) {
    box("a", {0, 0, 0});
    walk(Key::Tab, 1);
    Node& panel = h.game().create_node("panel", *h.game().root());
    // Centred on the same point and drawn at order 9, it covers the focused box completely, and it
    // has no Clickable that could log a tap.
    panel.add_collider().size = {300, 300};
    panel.add_sprite().sorting_order = 9;
    h.player().key(Key::Enter);
    play();
    EXPECT_EQ(take(), std::vector<std::string>{}) << "a panel now covers it";
    EXPECT_FALSE(ring().ring().line()->enabled) << "and the ring no longer shows on it";

    // The ring comes back without another Tab, so the focus was kept while the node was covered.
    h.find("panel")->set_active(false);
    h.frame();
    EXPECT_TRUE(ring().ring().line()->enabled);
    // Holds the pointer down away from the box; a key tap must not take over a press that is
    // already in progress.
    h.press_at({500, 300});
    h.player().key(Key::Enter);
    play();
    EXPECT_EQ(take(), std::vector<std::string>{}) << "the pointer is held down elsewhere";
    h.release_at({500, 300});
    h.game().set_root(std::make_unique<Node>(h.game(), "other"));
    h.player().key(Key::Enter);
    play();
    EXPECT_EQ(focused(), "none") << "its node went with the old scene";
    EXPECT_EQ(take(), std::vector<std::string>{});
}

TEST_F(FocusRingTest, EnterLeadsAStrokeFromNodeToNodeAndLetsGoWhereItStands) {
    const std::pair<const char*, float> dots[] = {{"a", -300}, {"b", 0}, {"c", 300}};
    for (const auto& [name, x] : dots) {
        Node& dot = h.game().create_node(name, *h.game().root());
        dot.set_local_position({x, 0, 0});
        dot.add_collider().size = {100, 100};
        dot.add_component<Stroke>();
    }
    using Names = std::vector<std::string>;
    walk(Key::Tab, 1);
    h.player().key(Key::Enter);
    play();
    EXPECT_EQ(take(), (Names{"a"}));
    // Moves the focus over b to c. Focus alone does not move the held pointer, so b must not
    // appear in the log.
    walk(Key::Tab, 2);
    h.player().key(Key::Enter);
    play();
    EXPECT_TRUE(ring().carrying());
    EXPECT_EQ(take(), (Names{"c"})) << "a jump straight to c, past b";
    // Back past b to a, which the stroke has already visited.
    walk(Key::Tab, 2, true);
    h.player().key(Key::Enter);
    play();
    EXPECT_TRUE(h.game().input().pointer_held()) << "the stroke goes on";
    EXPECT_EQ(take(), (Names{"a"})) << "and may come back";
    // The focus has not moved since the last Enter, and that is what turns this one into a
    // release.
    h.player().key(Key::Enter);
    play();
    EXPECT_EQ(take(), (Names{"up"})) << "Enter where it stands lets go";
    EXPECT_FALSE(ring().carrying());
    EXPECT_FALSE(h.game().input().pointer_held());
}

TEST_F(FocusRingTest, ArrowsStayWithAComponentThatClaimsThem) {
    // Reading order is a, then b, so without a claim Down would move from a to b.
    box("a", {0, 100, 0});
    box("b", {0, -100, 0});
    walk(Key::Tab, 1);
    h.game().root()->add_component<ArrowReader>();
    h.frame(); // it claims from its first update on
    using Names = std::vector<std::string>;
    EXPECT_EQ(walk(Key::Down, 2), (Names{"a", "a"}));
    EXPECT_EQ(walk(Key::Tab, 1), (Names{"b"})) << "Tab still moves the ring";
}

TEST_F(FocusRingTest, TheRingIsDrawnLastAroundTheFocusedCollider) {
    Node& a = box("a", {100, 50, 0}, 40);
    a.collider()->offset = {10, 0};
    engine::DrawList list;
    // Built before anything is focused, to give the number of items without the ring.
    list.build(h.game());
    const auto plain = list.items().size();
    walk(Key::Tab, 1);
    const std::uint64_t with_ring = list.build(h.game());
    ASSERT_EQ(list.items().size(), plain + 1);
    const engine::DrawItem& last = list.items().back();
    EXPECT_EQ(last.kind, engine::DrawKind::Line);
    EXPECT_EQ(last.node, &ring().ring());
    const std::vector<engine::Vec3>& p = ring().ring().line()->points;
    ASSERT_EQ(p.size(), 5U);
    EXPECT_EQ(p.front(), p.back()) << "a closed outline";
    // The collider's centre is 100 + 10 = 110 with a half width of 50, so x runs from 60 to 160; y
    // runs from 0 to 100. Points 0 and 2 are opposite corners.
    EXPECT_FLOAT_EQ(p[0].x, 60);
    EXPECT_FLOAT_EQ(p[0].y, 0);
    EXPECT_FLOAT_EQ(p[2].x, 160);
    EXPECT_FLOAT_EQ(p[2].y, 100);

    a.set_local_position({-100, 50, 0});
    // The outline is brought up to date during a frame, so one has to run before it is read again:
    // -100 + 10 - 50 = -140.
    h.frame();
    EXPECT_NE(list.build(h.game()), with_ring) << "the ring follows its node";
    EXPECT_FLOAT_EQ(ring().ring().line()->points[0].x, -140);
}

TEST_F(FocusRingTest, HoldingHOutlinesEveryTappablePlaceUntilLetGo) {
    box("a", {-300, 0, 0});
    box("b", {300, 0, 0});
    box("hidden", {0, 0, 0}).set_active(false);
    // Collects the left edge of each outline that is showing. Disabled outlines may stay in the
    // list, so they are filtered out here instead of counting entries.
    const auto outlined_x = [&] {
        std::vector<float> xs;
        for (const auto& outline : ring().reveal())
            if (outline->line()->enabled)
                xs.push_back(outline->line()->points[0].x);
        return xs;
    };
    // Pushed straight into the input, because the key has to stay down over several frames until
    // the matching key-up below.
    h.game().input().push_key_down(Key::H);
    h.frame();
    // The left edges are -300 - 50 and 300 - 50; the inactive box gets no outline.
    EXPECT_EQ(outlined_x(), (std::vector<float>{-350, 250}));
    engine::DrawList list;
    list.build(h.game());
    EXPECT_EQ(list.items().back().node, ring().reveal()[1].get()) << "drawn on top";

    h.find("b")->set_active(false);
    h.frame();
    EXPECT_EQ(outlined_x(), (std::vector<float>{-350})) << "the reveal follows what is tappable";
    h.game().input().push_key_up(Key::H);
    h.frame();
    EXPECT_EQ(outlined_x(), std::vector<float>{});
}
