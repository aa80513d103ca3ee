/*
 * Checks that a click looks up an operation by name on the target node and calls it with the
 * button's argument, and that an unknown name makes the click fail with an error in the log.
 */
#include "engine/Button.hpp"

#include "engine/ClassRegistry.hpp"
#include "engine/Describe.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "support/TestGame.hpp"

#include <gtest/gtest.h>

namespace {

class Counter : public engine::Component {
  public:
    // The button knows the operation only by this string, so it must match the name the test sets.
    static void describe(engine::Describe<Counter>& d) { d.operation("add", &Counter::add); }
    void add(int n) { total += n; }
    int total = 0;
};

} // namespace

TEST(EngineButton, ClickCallsTheBoundOperationOnTheTarget) {
    engine::ClassRegistry classes;
    classes.add<Counter>("Counter").add<engine::Button>("Button");
    auto g = testing_support::make_game(classes);
    engine::Node& holder = g->create_node("holder", *g->root());
    auto* counter = holder.add_component<Counter>();
    auto* button = g->create_node("play", *g->root()).add_component<engine::Button>();
    button->target = &holder;
    button->operation = "add";
    button->argument = 3;
    EXPECT_TRUE(button->click());
    EXPECT_EQ(counter->total, 3);
    button->operation = "missing";
    EXPECT_FALSE(button->click());
    EXPECT_TRUE(g->log().contains(engine::LogLevel::Error, "missing"));
    // The failed click left the total alone.
    EXPECT_EQ(counter->total, 3);
}
