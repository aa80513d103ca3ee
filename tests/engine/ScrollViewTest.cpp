/*
 * Drives a scroll view through simulated frames and reads back its value and the local x of its
 * content. A small rig builds a game with one view and a content node below it, then turns world
 * positions into screen input, one frame per call. The tests set the value directly first, then
 * drag, then make presses that must not count as drags.
 */
#include "engine/ScrollView.hpp"

#include "engine/ClassRegistry.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "support/TestGame.hpp"

#include <gtest/gtest.h>

namespace {

const engine::ClassRegistry& classes() {
    static const engine::ClassRegistry c = [] {
        engine::ClassRegistry r;
        r.add<engine::ScrollView>("ScrollView");
        return r;
    }();
    return c;
}

// A 400-wide viewport at the origin over content 1200 wide: 800 units of travel.
struct Scroller {
    Scroller() : game(testing_support::make_game(classes())) {
        engine::Node& view_node = game->create_node("view", *game->root());
        content = &game->create_node("content", view_node);
        view = view_node.add_component<engine::ScrollView>();
        view->content = content;
        view->viewport_size = {400, 200};
        view->content_width = 1200;
        game->step(0.1f);
    }
    // Input is queued before the step, so one call is one frame. A drag therefore takes several
    // calls: press, move, release.
    void pointer(bool down, bool up, float x, float y = 0) {
        const engine::Vec2 screen = game->canvas().world_to_screen({x, y, 0});
        game->input().push_pointer_move(screen);
        if (down)
            game->input().push_pointer_down(screen);
        if (up)
            game->input().push_pointer_up(screen);
        game->step(0.1f);
    }

    std::unique_ptr<engine::Game> game;
    engine::Node* content = nullptr;
    engine::ScrollView* view = nullptr;
};

TEST(EngineScrollView, TheValueSaysWhereTheContentStands) {
    Scroller s;
    struct Case {
        float set, value, content_x;
    };
    // The content stands at 400 - 800 * value, so 0.5 centres it at 0. The requests -3 and 7 are
    // clamped to 0 and 1.
    for (const Case& c : {Case{0, 0, 400}, Case{0.5f, 0.5f, 0}, Case{1, 1, -400}, Case{-3, 0, 400},
                          Case{7, 1, -400}}) {
        s.view->set_value(c.set);
        EXPECT_FLOAT_EQ(s.view->value(), c.value) << c.set;
        EXPECT_FLOAT_EQ(s.content->local_position().x, c.content_x) << c.set;
    }
    s.view->content_width = 300; // narrower than the viewport: nothing to scroll
    s.view->set_value(1);
    EXPECT_FLOAT_EQ(s.view->value(), 0);
}

TEST(EngineScrollView, APressInTheViewportDragsTheContentBetweenItsEnds) {
    Scroller s;
    s.view->set_value(0.5f);
    s.pointer(true, false, 100);
    s.pointer(false, false, 20);
    // The pointer went from 100 to 20, so the content follows by -80 from its centred position.
    EXPECT_FLOAT_EQ(s.content->local_position().x, -80);
    EXPECT_TRUE(s.view->dragging());
    EXPECT_TRUE(s.view->moved_during_press());
    s.pointer(false, false, -900); // far beyond the right end
    EXPECT_FLOAT_EQ(s.view->value(), 1);
    s.pointer(false, true, -900);
    EXPECT_FALSE(s.view->dragging());
    s.pointer(false, false, 300);
    EXPECT_FLOAT_EQ(s.view->value(), 1) << "moving without a press drags nothing";
}

TEST(EngineScrollView, PressesOutsideOrWithinTheSlopAreNoDrags) {
    Scroller s;
    s.view->set_value(0.5f);
    // The viewport reaches from -100 to 100 in y, so this press misses it and the sideways move
    // that follows is ignored.
    s.pointer(true, false, 0, 150); // above the 200-high viewport
    s.pointer(false, true, -100, 150);
    EXPECT_FLOAT_EQ(s.view->value(), 0.5f);
    s.pointer(true, false, 0);
    s.pointer(false, true, 5);
    EXPECT_FALSE(s.view->moved_during_press()) << "5 units is a tap";
}

} // namespace
