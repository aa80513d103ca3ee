/*
 * A press passes through three steps: takes_press accepts nodes that start marked with the
 * difference id, click_fun starts filling both circles of the pair, and check_fun counts the full
 * circles after a delay. The fill amounts of the circles are the only record of what has been
 * found, so drawing, counting and resetting all work on the same value.
 */
#include "puzzles/Find_The_Difference.hpp"

#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"

namespace puzzles {

namespace {

constexpr float kMarkTime = 0.5f;
// Has to stay longer than kMarkTime, because found_differences counts a circle only at a fill of
// exactly 1. A test after 0.4 s would miss the mark just tapped.
constexpr float kTestDelay = 0.6f;

} // namespace

void Find_The_Difference::describe(engine::Describe<Find_The_Difference>& d) {
    d.field("total_differences", &Find_The_Difference::total_differences)
        .field("two_side_differences", &Find_The_Difference::two_side_differences)
        .field("Skip", &Find_The_Difference::Skip)
        .operation("check_fun", &Find_The_Difference::check_fun);
    describe_frame(d);
}

engine::NodeRef Find_The_Difference::mark(char side, int k) const {
    return node().find(numbered(std::string(1, side), k) + "/circle");
}

void Find_The_Difference::start() {
    PuzzleFrame::start();
    for (int k = 1; k <= total_differences; ++k)
        for (char side : {'a', 'b'}) {
            engine::NodeRef place = node().child(numbered(std::string(1, side), k));
            if (!place)
                continue;
            ensure_collider(*place);
            Property& p = ensure_property(*place);
            // With two_side_differences off, an "a" place still gets its collider and Property but
            // not the id that takes_press looks for.
            if (side == 'b' || two_side_differences)
                p.id = kDifferenceId;
        }
}

bool Find_The_Difference::takes_press(engine::NodeRef target) const {
    const Property* p = property_of(target.get());
    return target.name() == "skip" || (p && p->id == kDifferenceId);
}

void Find_The_Difference::click_fun(engine::NodeRef target) {
    if (target.name() == "skip") {
        skip_tapped();
        return;
    }
    // Dropping the side letter leaves the pair number: "b12" gives "12", which leads to
    // "b12/circle" and "a12/circle".
    const std::string k = target.name().substr(1);
    move = false;
    if (engine::NodeRef parent = target.parent())
        for (const char* side : {"b", "a"})
            if (engine::NodeRef circle = parent->find(side + k + "/circle"))
                game().tweens().fill_image(*circle, 1, kMarkTime);
    invoke("check_fun", kTestDelay);
}

int Find_The_Difference::found_differences() const {
    int found = 0;
    for (int k = 1; k <= total_differences; ++k) {
        // The "a" side stands for the pair, since click_fun fills both circles together; counting
        // both sides would give each find twice.
        engine::NodeRef circle = mark('a', k);
        if (circle && circle->image() && circle->image()->fill_amount == 1)
            ++found;
    }
    return found;
}

void Find_The_Difference::check_fun() {
    // A skip passes without looking at the marks.
    if (skip_val || (solvable() && found_differences() >= total_differences)) {
        succeed();
        return;
    }
    move = true;
}

void Find_The_Difference::reset_board() {
    for (int k = 1; k <= total_differences; ++k)
        for (char side : {'a', 'b'})
            if (engine::NodeRef circle = mark(side, k)) {
                // A fill still running would go on raising the amount after it was set to 0.
                game().tweens().kill(*circle);
                if (circle->image())
                    circle->image()->fill_amount = 0;
            }
}

void Find_The_Difference::validate(PuzzleReport& report) const {
    // With 0 differences, check_fun would compare 0 found with 0 needed and count the board as
    // complete.
    if (total_differences < 1) {
        report.problem(node(), "total_differences", "must be at least 1");
        return;
    }
    for (int k = 1; k <= total_differences; ++k)
        for (char side : {'a', 'b'}) {
            engine::NodeRef place = node().child(numbered(std::string(1, side), k));
            if (!place) {
                report.problem(node(), "differences",
                               "\"" + numbered(std::string(1, side), k) + "\" is missing");
                continue;
            }
            engine::NodeRef circle = place->child("circle");
            if (!circle || !circle->image())
                report.problem(*place, "circle", "is missing or has no image to fill");
        }
}

} // namespace puzzles
