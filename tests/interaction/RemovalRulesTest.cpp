/*
 * Checks how items leave the inventory bar: which condition texts let a removal through, which
 * removal texts are obeyed, and when the item goes. Two tables of texts drive the parameterised
 * tests, one through conditions_hold alone, the other through iobj_remove_conditions on a game in
 * play. Separate tests then cover the delay, equal items, the blank item and a missing bar. A case
 * builds its own game, so flags and log lines from one row cannot satisfy another. Where the shown
 * slots are compared as well as the list, the test first lets more time run, because the slots
 * follow the list later.
 */
#include "InteractionGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "interaction/Inventory.hpp"

#include <string>

#include <gtest/gtest.h>

namespace interaction::test {
namespace {

using Items = std::vector<int>;

// One row of the condition table: set_flags prepares the registry, then text is judged against it.
// A null error is a check too, since the test then demands that no line about a removal condition
// was logged.
struct Condition {
    const char* name;
    const char* text;
    void (*set_flags)(core::Registry&);
    bool holds;
    const char* error; // fragment of the error line, or null when none is due
};

void none(core::Registry&) {}
void obj12_seen3(core::Registry& r) {
    r.obj_arr[12] = true;
    r.seen_arr[3] = true;
}
// Leaves seen_arr[3] unset, so "obj12,seen3" fails on its second term. The "wrong_array" row uses
// it as well: number 12 is set, but among the obj flags, which must not satisfy "seen12".
void obj12_only(core::Registry& r) {
    r.obj_arr[12] = true;
}
void door2(core::Registry& r) {
    r.door_arr[2] = true;
}
void code5_seen4(core::Registry& r) {
    r.code_arr[5] = true;
    r.seen_arr[4] = true;
}
// Sets the single flag 104, the highest number a term may name; the row with 105 checks the first
// number beyond it.
void all_of_104(core::Registry& r) {
    r.obj_arr[104] = true;
}
void seen12(core::Registry& r) {
    r.seen_arr[12] = true;
}

class RemovalRulesTestCondition : public ::testing::TestWithParam<Condition> {};

// The result is the same false for an unset flag and for a malformed term, so the log tells them
// apart: an unset flag stays quiet, a term that cannot be read logs an error.
TEST_P(RemovalRulesTestCondition, EveryTermMustNameASetFlag) {
    const Condition& c = GetParam();
    InteractionGame g;
    c.set_flags(g.registry());
    EXPECT_EQ(Inventory::conditions_hold(g.global(), c.text), c.holds);
    if (c.error) {
        EXPECT_TRUE(g.logged(engine::LogLevel::Error, c.error)) << g.log_text();
        // The quotes are part of the search, so for "obj12,hint4" a line quoting just the faulty
        // term "hint4" would not pass.
        EXPECT_TRUE(g.logged(engine::LogLevel::Error, "\"" + std::string(c.text) + "\""))
            << "the error names the whole text" << g.log_text();
    } else {
        EXPECT_FALSE(g.logged(engine::LogLevel::Error, "removal condition")) << g.log_text();
    }
}

// A keyword counts anywhere in a term, so "xseen12" reads seen_arr[12], but a term must carry
// exactly one number, which "obj1seen2" breaks. "obj12,,seen3" fails on its empty middle term
// although both named flags are set. The row's name becomes part of the test name, so it must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, RemovalRulesTestCondition,
    ::testing::Values(
        Condition{"empty", "", none, true, nullptr}, Condition{"zero", "0", none, true, nullptr},
        Condition{"both_set", "obj12,seen3", obj12_seen3, true, nullptr},
        Condition{"one_unset", "obj12,seen3", obj12_only, false, nullptr},
        Condition{"door_alone", "door2", door2, true, nullptr},
        Condition{"door_unset", "door2", none, false, nullptr},
        Condition{"code_and_seen", "code5,seen4", code5_seen4, true, nullptr},
        Condition{"wrong_array", "seen12", obj12_only, false, nullptr},
        Condition{"keyword_anywhere", "xseen12", seen12, true, nullptr},
        Condition{"last_flag", "obj104", all_of_104, true, nullptr},
        Condition{"no_keyword", "hint4", none, false, "names no flag"},
        Condition{"no_keyword_with_flags_set", "obj12,hint4", obj12_only, false, "\"hint4\""},
        Condition{"beyond_the_arrays", "obj105", none, false, "one number from 0 to 104"},
        Condition{"far_beyond", "seen99999999999", none, false, "one number from 0 to 104"},
        Condition{"no_number", "obj", none, false, "one number"},
        Condition{"two_numbers", "obj1seen2", none, false, "one number"},
        Condition{"empty_term", "obj12,,seen3", obj12_seen3, false, "one number"}),
    [](const auto& info) { return std::string(info.param.name); });

// The delay is bracketed from both sides: at 0.45 s item 7 is still held, at 0.55 s it is gone
// from the list and from the saved game.
TEST(RemovalRulesTest, OneItemLeavesHalfASecondLater) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 7, 9});
    g.global().iobj_remove_conditions("", "7");
    EXPECT_EQ(g.registry().remove_iobj, 7);
    g.harness().run(0.45f);
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 7, 9}));
    g.harness().run(0.1f);
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 9}));
    EXPECT_EQ(g.saved().inv_arr, (Items{0, 0, 0, 0, 9}));
}

// Of "7,9,3" the 9 goes within the call, the 7 waits for the delay, and the 3 stays because two
// numbers are the limit.
TEST(RemovalRulesTest, TheSecondItemLeavesAtOnceAndTheFirstLater) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 7, 9, 3});
    g.registry().obj_arr[12] = true;
    g.registry().seen_arr[3] = true;
    g.global().iobj_remove_conditions("obj12,seen3", "7,9,3");
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 7, 3}));
    g.harness().run(0.55f);
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 3}))
        << "numbers past the second are ignored";
    // The list is already right here; the extra time lets the shown slots catch up with it.
    g.harness().run(0.35f);
    EXPECT_EQ(g.shown_items(), (Items{0, 0, 0, 0, 3}));
}

struct NoRemoval {
    const char* name;
    const char* conditions;
    const char* removal;
    const char* error; // fragment of the error line, or null
};

class RemovalRulesTestNoRemoval : public ::testing::TestWithParam<NoRemoval> {};

// Runs 0.6 s, past the half-second delay, so a removal that was wrongly scheduled would show.
// List, slot count and sound are checked separately because a refused removal must touch none of
// them.
TEST_P(RemovalRulesTestNoRemoval, NothingLeavesTheBar) {
    const NoRemoval& c = GetParam();
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 7, 9});
    g.global().iobj_remove_conditions(c.conditions, c.removal);
    g.harness().run(0.6f);
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 7, 9}));
    EXPECT_EQ(g.slot_count(), 6u);
    EXPECT_EQ(g.plays("iobj_remove_snd"), 0);
    if (c.error) {
        EXPECT_TRUE(g.logged(engine::LogLevel::Error, c.error)) << g.log_text();
    }
}

// One bad number refuses the whole text: "7,200" and "7,x" leave even the held item 7 in place.
// Item 5 is a valid number but not in the bar, which is reported by a different message.
INSTANTIATE_TEST_SUITE_P(Rules, RemovalRulesTestNoRemoval,
                         ::testing::Values(NoRemoval{"removal_zero", "obj12", "0", nullptr},
                                           NoRemoval{"removal_empty", "", "", nullptr},
                                           NoRemoval{"unmet_condition", "seen3", "7", nullptr},
                                           NoRemoval{"keyword_missing", "hint4", "7", "hint4"},
                                           NoRemoval{"not_a_number", "", "seven", "\"seven\""},
                                           NoRemoval{"second_not_a_number", "", "7,x", "\"x\""},
                                           NoRemoval{"beyond_the_arrays", "", "7,200", "\"200\""},
                                           NoRemoval{"item_not_held", "", "5",
                                                     "inventry obj remove problem....5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both 7s match, at index 4 and index 6. The earlier one goes, so the 9 moves to index 4 and the
// later 7 stays behind it.
TEST(RemovalRulesTest, RemovingOneOfTwoEqualItemsTakesTheFirst) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 7, 9, 7});
    g.global().iobj_remove_fun(7);
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 9, 7}));
    g.harness().run(0.35f);
    EXPECT_EQ(g.shown_items(), (Items{0, 0, 0, 0, 9, 7}));
}

// The four leading zeros are blanks that the list keeps. A plain search for 0 would find the first
// of them, so zero has to be refused by the direct call and by the delayed one.
TEST(RemovalRulesTest, TheBlankItemIsNeverRemoved) {
    InteractionGame g;
    g.play();
    g.global().iobj_remove_fun(0);
    g.global().iobj_remove_conditions("", "0,0");
    g.harness().run(0.6f);
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0}));
    EXPECT_EQ(g.slot_count(), 4u);
}

// The second request comes 0.2 s into the first one's delay, so the 9 falls due at about 0.7 s and
// the run ends at 0.8 s. If the second replaced the first, 7 would stay; if both removed 9, the
// second attempt would log the error excluded below.
TEST(RemovalRulesTest, TwoDelayedRemovalsWithinTheDelayBothHappen) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 7, 9});
    g.global().iobj_remove_conditions("", "7");
    g.harness().run(0.2f);
    g.global().iobj_remove_conditions("", "9");
    g.harness().run(0.6f);
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0}));
    EXPECT_FALSE(g.logged(engine::LogLevel::Error, "inventry obj remove problem")) << g.log_text();
}

// Item 7 sits at index 4, right after the four blanks, hence "slot 4" in the error. Losing the bar
// must not keep the item in the list.
TEST(RemovalRulesTest, WithoutABarTheListStillChanges) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 7});
    g.global().box_add = nullptr;
    g.global().iobj_remove_fun(7);
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0}));
    EXPECT_TRUE(g.logged(engine::LogLevel::Error, "the bar has no slot 4")) << g.log_text();
}

} // namespace
} // namespace interaction::test
