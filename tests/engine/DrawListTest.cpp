// The draw list without any renderer: which parts are drawn, in which order, what clips them,
// when the picture counts as changed, and that the hit test ranks by the same order.

#include "engine/DrawList.hpp"

#include "engine/ClassRegistry.hpp"
#include "engine/DrawOrder.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "support/TestGame.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Node;

// Builds small scenes in a real game and reads the draw list back as text. The helpers hang a node
// under the root unless a parent is given, so the order of the calls in a test is also the tree
// order that breaks ties.
class EngineDrawList : public ::testing::Test {
  protected:
    EngineDrawList() : game_(testing_support::make_game(classes_)) {}

    Node& node(const std::string& name, Node* parent = nullptr) {
        return game_->create_node(name, parent ? *parent : *game_->root());
    }
    Node& sprite(const std::string& name, int order, Node* parent = nullptr) {
        Node& n = node(name, parent);
        n.add_sprite().sorting_order = order;
        return n;
    }
    Node& text(const std::string& name, Node* parent = nullptr) {
        Node& n = node(name, parent);
        n.add_text().text = name;
        return n;
    }
    // Rebuilds the list on each call, so it shows the scene as it is now. An entry reads like
    // "panel@5": the node's name and the order it was ranked at, which for a part without a sprite
    // is the inherited one.
    std::vector<std::string> drawn() {
        list_.build(*game_);
        std::vector<std::string> names;
        for (const auto& item : list_.items())
            names.push_back(item.node->name() + "@" + std::to_string(item.rank.order));
        return names;
    }

    // Declared before game_ because members are initialised in declaration order and the
    // constructor passes classes_ to make_game; in the reverse order of destruction the registry
    // also outlives the game.
    engine::ClassRegistry classes_;
    std::unique_ptr<engine::Game> game_;
    engine::DrawList list_;
};

// In tree order, caption and frame follow panel and take 5, then label follows back and takes 1.
// The inactive sprite at 9 is passed over, so after_hidden takes 1 as well. Sorting by order then
// moves the three at 1 ahead of the three at 5, with tree order kept inside each group.
TEST_F(EngineDrawList, PartsWithoutASpriteTakeTheOrderOfTheLastSpriteBeforeThem) {
    Node& panel = sprite("panel", 5);
    text("caption", &panel);
    node("frame").add_image();
    sprite("back", 1);
    text("label");
    sprite("hidden", 9).set_active(false);
    text("after_hidden");
    EXPECT_EQ(drawn(), (std::vector<std::string>{"back@1", "label@1", "after_hidden@1", "panel@5",
                                                 "caption@5", "frame@5"}));
    // The list works out the orders for the whole scene, while draw_order_of answers for a single
    // node. The two must agree, or taps would land on something other than what is seen on top.
    for (const auto& item : list_.items())
        EXPECT_EQ(engine::draw_order_of(*item.node), item.rank.order)
            << "the hit test's rule for one node, on " << item.node->name();
}

TEST_F(EngineDrawList, WithinAnOrderFartherIsDrawnFirstThenTreeOrder) {
    sprite("near", 2);
    // A larger z is farther away, so this sprite is painted first although it was created second.
    sprite("far", 2).set_local_position({0, 0, 5});
    sprite("near_too", 2);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"far@2", "near@2", "near_too@2"}));
}

TEST_F(EngineDrawList, OnlyShownPartsAreListed) {
    sprite("disabled", 0).sprite()->enabled = false;
    node("empty_text").add_text();
    node("one_point_line").add_line().points = {{0, 0, 0}};
    node("idle_particles").add_particles();
    Node& burnt_out = node("burnt_out");
    burnt_out.add_particles().play();
    // Reaching the lifetime exactly already counts as over.
    burnt_out.particles()->elapsed = burnt_out.particles()->lifetime;
    // No step follows, so the node still exists when the list is built; being marked for
    // destruction is enough to leave it out.
    game_->destroy(sprite("dying", 0));
    Node& hidden_parent = node("hidden_parent");
    hidden_parent.set_active(false);
    sprite("under_hidden", 0, &hidden_parent);
    // The one part that should be listed. It shows that the list is not simply empty, and that a
    // line is ranked by its own sorting_order.
    Node& line = node("line");
    line.add_line().points = {{0, 0, 0}, {10, 0, 0}};
    line.line()->sorting_order = 3;
    EXPECT_EQ(drawn(), (std::vector<std::string>{"line@3"}));
}

TEST_F(EngineDrawList, TheSignatureChangesExactlyWhenThePictureDoes) {
    Node& panel = sprite("panel", 1);
    Node& caption = text("caption", &panel);
    // A mask draws nothing itself, but moving it can change what others show, so the signature has
    // to cover it too.
    node("mask").add_sprite_mask();
    const std::uint64_t first = list_.build(*game_);
    EXPECT_EQ(list_.build(*game_), first) << "an unchanged scene";
    // The changes pile up: none is undone, and each signature is compared with the one just before
    // it. A failure therefore names the single change that went unnoticed.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a colour", [&] { panel.sprite()->color.a = 0.5f; }},
        {"a position",
         [&] {
             panel.set_local_position({3, 0, 0});
         }},
        {"a text", [&] { caption.text()->text = "other"; }},
        {"a sorting order", [&] { panel.sprite()->sorting_order = 4; }},
        {"a mask",
         [&] {
             game_->find("mask")->set_local_position({0, 9, 0});
         }},
        {"a hidden node", [&] { caption.set_active(false); }},
    };
    std::uint64_t last = first;
    for (const auto& [what, change] : changes) {
        change();
        const std::uint64_t now = list_.build(*game_);
        EXPECT_NE(now, last) << "after changing " << what;
        last = now;
    }
}

// A mask has to pass two tests: its range must include the sprite's order, and among those in
// range the one that holds the sprite is preferred.
TEST_F(EngineDrawList, AnInsideMaskedSpriteIsClippedByTheMaskInItsRangeThatHoldsIt) {
    const auto mask = [&](const std::string& name, float x, int back, int front) {
        engine::SpriteMask& m = node(name).add_sprite_mask();
        game_->find(name)->set_local_position({x, 0, 0});
        m.back_order = back;
        m.front_order = front;
    };
    // left and right share the range 0 to 10 and differ only in place, while high sits between
    // them with the range 20 to 30.
    mask("left", -300, 0, 10);
    mask("right", 300, 0, 10);
    mask("high", 0, 20, 30);
    const auto masked = [&](const std::string& name, float x, int order) {
        Node& n = sprite(name, order);
        n.set_local_position({x, 0, 0});
        n.sprite()->mask_interaction = engine::MaskInteraction::VisibleInsideMask;
        return &n;
    };
    struct Case {
        const Node* sprite;
        const char* mask; // nullptr: not clipped
    };
    // At order 5 both left and right are in range. The sprite at x = 300 gets right, which holds
    // it; the one at x = 0 is in neither and falls back to left, the first made. high is at x = 0
    // too, but its range rules it out. Order 40 is in no range, so that sprite is not clipped.
    const std::vector<Case> cases = {
        {masked("in_right", 300, 5), "right"}, {masked("in_none", 0, 5), "left"},
        {masked("high_order", 0, 25), "high"}, {masked("above_all", 0, 40), nullptr},
        {&sprite("unmasked", 5), nullptr},
    };
    // Built once, after the cases have created their sprites, because clipping_mask is asked about
    // the items of this list.
    list_.build(*game_);
    // Clip bounds are in screen pixels, so the mask's world position is converted before it is
    // compared with their midpoint.
    const auto mask_bounds_x = [&](const char* name) {
        return game_->canvas().world_to_screen(game_->find(name)->world_position()).x;
    };
    for (const Case& c : cases) {
        const engine::DrawItem* item = nullptr;
        for (const auto& i : list_.items())
            if (i.node == c.sprite)
                item = &i;
        // A sprite without a clipping mask must still be in the list, so a missing item is an
        // error in each case.
        ASSERT_NE(item, nullptr);
        const engine::DrawMask* clip = list_.clipping_mask(*item);
        if (!c.mask) {
            EXPECT_EQ(clip, nullptr) << c.sprite->name();
            continue;
        }
        ASSERT_NE(clip, nullptr) << c.sprite->name();
        EXPECT_FLOAT_EQ((clip->min_x + clip->max_x) / 2, mask_bounds_x(c.mask)) << c.sprite->name();
    }
}

// A button whose picture is a user-interface image inside a panel at order 5 is drawn above
// a sprite at order 3, so a tap where both are lands on the button.
TEST_F(EngineDrawList, TheHitTestRanksCollidersByTheDrawOrder) {
    Node& panel = sprite("panel", 5);
    Node& button = node("button", &panel);
    button.add_image();
    button.add_collider().size = {50, 50};
    Node& below = sprite("below", 3);
    below.add_collider().size = {50, 50};
    // Has no collider, so it cannot be hit itself; it is here to pass order 7 on to the node
    // created after it.
    Node& after_top = sprite("top", 7);
    after_top.set_local_position({200, 0, 0});
    Node& invisible = node("invisible_spot");
    invisible.set_local_position({200, 0, 0});
    invisible.add_collider().size = {50, 50};
    // Comes later in the tree than invisible_spot, yet its own order of 6 ranks it below the
    // inherited 7.
    Node& lower = sprite("lower", 6);
    lower.set_local_position({200, 0, 0});
    lower.add_collider().size = {50, 50};
    EXPECT_EQ(game_->raycast({0, 0}), &button);
    EXPECT_EQ(game_->raycast({200, 0}), &invisible) << "it sits at order 7, after the top sprite";
}

} // namespace
