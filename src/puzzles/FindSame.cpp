/*
 * Runs a game of turning over cards two at a time and keeping those whose pair keys match.
 * click_fun stores the picks in mclip1 and mclip2 and, on the second, clears move and schedules
 * cond_chk. That either marks the match in pro and lets check_fun test for the end, or turns both
 * cards back and schedules enable_fun. Tweens and delayed calls run side by side, so the delays
 * have to fit the length of a turn.
 */
#include "puzzles/FindSame.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"

#include <map>

namespace puzzles {

namespace {

// A turn takes two halves of 0.5 s, so the pair is tested after 1 s, when the second card has
// opened, and enable_fun follows a mistake by 1.1 s, just after the cards have closed.
constexpr float kHalfTurn = 0.5f;
constexpr float kPairTestDelay = 1.0f;
constexpr float kInputBackDelay = 1.1f;

void set_face_scale(engine::NodeRef card, float scale) {
    if (engine::NodeRef face = card.child("ans"))
        face->set_local_scale({scale, scale, scale});
}

} // namespace

void FindSame::describe(engine::Describe<FindSame>& d) {
    d.field("Skip", &FindSame::Skip)
        .operation("cond_chk", &FindSame::cond_chk)
        .operation("check_fun", &FindSame::check_fun)
        .operation("enable_fun", &FindSame::enable_fun);
    describe_frame(d);
}

engine::NodeRef FindSame::card(int k) const {
    return node().child(numbered("b", k));
}

void FindSame::start() {
    PuzzleFrame::start();
    for (int k = 1; k <= total_objects; ++k) {
        engine::NodeRef c = card(k);
        if (!c)
            continue;
        ensure_collider(*c);
        ensure_property(*c).val = k;
        set_face_scale(*c, 0);
    }
}

engine::Sequence FindSame::turn(engine::NodeRef c, float face_scale) {
    engine::TweenManager& tweens = game().tweens();
    engine::Sequence s = tweens.sequence();
    // The face changes size at 90 degrees, when the card is edge-on and the switch hardly shows;
    // the card then turns back to 0.
    s.append(tweens.rotate(c, {0, 90, 0}, kHalfTurn))
        .append_callback([c, face_scale] { set_face_scale(c, face_scale); })
        .append(tweens.rotate(c, {0, 0, 0}, kHalfTurn))
        .target(c);
    s.owner(*this);
    return s;
}

void FindSame::click_fun(engine::NodeRef target) {
    if (target.name() == "skip") {
        skip_tapped();
        return;
    }
    const Property* p = property_of(target.get());
    // A nonzero pro marks a matched card, which stays open and ignores taps.
    if (!p || p->pro != 0)
        return;
    if (!mclip1) {
        if (core::Global* g = global())
            g->Play_Sound("clk_snd");
        mclip1 = target.get();
        scale_Sequence = turn(target, 1);
    } else if (!mclip2 && target != mclip1) {
        mclip2 = target.get();
        move = false;
        scale_Sequence2 = turn(target, 1);
        invoke("cond_chk", kPairTestDelay);
    }
}

void FindSame::cond_chk() {
    if (!mclip1 || !mclip2)
        return;
    if (engine::NodeRef face = mclip2->child("ans"))
        face->set_active(true);
    Property& first = ensure_property(*mclip1);
    Property& second = ensure_property(*mclip2);
    // Equal ids alone are not enough: while solvable() is false, even a true pair is turned back
    // as a mistake.
    if (first.id == second.id && solvable()) {
        log().info("correct...");
        first.pro = 1;
        second.pro = 1;
        mclip1 = mclip2 = nullptr;
        check_fun();
        return;
    }
    log().info("wrongg...");
    scale_Sequence = turn(*mclip1, 0);
    scale_Sequence2 = turn(*mclip2, 0);
    invoke("enable_fun", kInputBackDelay);
    mclip1 = mclip2 = nullptr;
}

void FindSame::check_fun() {
    int matched = 0;
    for (int k = 1; k <= total_objects; ++k)
        if (const Property* p = property_of(card(k)); p && p->pro != 0)
            ++matched;
    if (skip_val || matched == total_objects) {
        succeed();
        return;
    }
    move = true;
}

void FindSame::reset_board() {
    // Killed first, or a turn still running could rotate a card or open its face again after the
    // reset.
    scale_Sequence.kill();
    scale_Sequence2.kill();
    for (int k = 1; k <= total_objects; ++k) {
        engine::NodeRef c = card(k);
        Property* p = property_of(c);
        if (!p)
            continue;
        if (p->has_started())
            c->set_local_scale(p->scale);
        p->val = k;
        p->pro = 0;
        set_face_scale(*c, 0);
        c->set_local_euler({0, 0, 0});
    }
    move = true;
    // cond_chk returns at once while either pick is empty, so a call left from before the reset
    // does not judge the old pair.
    mclip1 = mclip2 = nullptr;
}

void FindSame::validate(PuzzleReport& report) const {
    std::map<std::string, int> pairs;
    for (int k = 1; k <= total_objects; ++k) {
        engine::NodeRef c = card(k);
        if (!c) {
            report.problem(node(), "cards", "\"" + numbered("b", k) + "\" is missing");
            continue;
        }
        report.require_child(*c, "ans", "ans");
        const Property* p = property_of(c);
        if (!p || p->id.empty())
            report.problem(*c, "id", "has no pair key (its Property's id)");
        else
            ++pairs[p->id];
    }
    // Without a skip, check_fun needs every card matched, and a match takes two cards with one
    // key, so a key on a single card would leave the board unfinished.
    for (const auto& [id, count] : pairs)
        if (count != 2)
            report.problem(node(), "id",
                           "pair key \"" + id + "\" is on " + std::to_string(count) +
                               " cards instead of 2");
}

} // namespace puzzles
