// The scripted dialogs that tests and headless runs answer.

#include "platform/ScriptedDialogs.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

using Kind = ScriptedDialogs::Kind;

// None of the buttons has a callback, since this test only looks at the record. Nothing is
// pressed, so all three dialogs remain open together.
TEST(PlatformScriptedDialogs, RecordsEachKindWithItsButtonsInOrder) {
    ScriptedDialogs dialogs;
    dialogs.info("Info popup", "Welcome", {"Ok", nullptr});
    dialogs.confirm("Confirm popup", "Sure?", {"Yes", nullptr}, {"No", nullptr});
    dialogs.three_button("Like this game?", "Rate", {"Rate app", nullptr}, {"", nullptr},
                         {"No, thanks", nullptr});
    const auto& shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, Kind::Info);
    EXPECT_EQ(shown[0].labels(), (std::vector<std::string>{"Ok"}));
    EXPECT_EQ(shown[1].kind, Kind::Confirm);
    EXPECT_EQ(shown[1].labels(), (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(shown[2].kind, Kind::ThreeButton);
    EXPECT_EQ(shown[2].title, "Like this game?");
    // The button with an empty label keeps its place in the list, so positions still match the
    // order of the arguments.
    EXPECT_EQ(shown[2].labels(), (std::vector<std::string>{"Rate app", "", "No, thanks"}));
    EXPECT_EQ(dialogs.open_count(), 3u);
}

TEST(PlatformScriptedDialogs, APressAnswersTheLatestOpenDialogOnce) {
    ScriptedDialogs dialogs;
    std::vector<std::string> pressed;
    // Each button adds its own label to pressed when it is answered. The label is captured by
    // value because the parameter is gone by the time the callback runs.
    auto button = [&](const char* label) {
        return DialogButton{label, [&pressed, label] { pressed.emplace_back(label); }};
    };
    dialogs.confirm("first", "", button("Yes"), button("No"));
    dialogs.three_button("second", "", button("Rate"), button(""), button("Never"));

    // An empty label is matched like any other and answers the second dialog, the latest one open.
    // With that closed, "No" then reaches the first.
    EXPECT_TRUE(dialogs.press(""));
    EXPECT_FALSE(dialogs.shown()[1].open);
    EXPECT_TRUE(dialogs.press("No")) << "the earlier dialog is still open";
    EXPECT_EQ(pressed, (std::vector<std::string>{"", "No"}));
    EXPECT_EQ(dialogs.open_count(), 0u);
    // A whole number picks a button by position, a text by its label. With no dialog open, both
    // are refused.
    EXPECT_FALSE(dialogs.press(0));
    EXPECT_FALSE(dialogs.press("Yes"));
}

TEST(PlatformScriptedDialogs, AnUnknownButtonLeavesTheDialogOpen) {
    ScriptedDialogs dialogs;
    dialogs.info("t", "m", {"Ok", nullptr});
    // The dialog has one button, at position 0, so position 1 does not exist. A failed press must
    // not close it.
    EXPECT_FALSE(dialogs.press(1));
    EXPECT_FALSE(dialogs.press("Cancel"));
    EXPECT_EQ(dialogs.open_count(), 1u);
    EXPECT_TRUE(dialogs.press("Ok")) << "a button without a callback still closes";
}

TEST(PlatformScriptedDialogs, ACallbackMayOpenTheNextDialog) {
    ScriptedDialogs dialogs;
    // The callback opens a dialog on the same object while press() is still running, so the list
    // of shown dialogs grows during that call.
    dialogs.info("first", "", {"Next", [&] { dialogs.info("second", "", {"Ok", nullptr}); }});
    ASSERT_TRUE(dialogs.press("Next"));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].title, "second");
    // The new dialog must still be open, so the press that led to it closes only the first one.
    EXPECT_TRUE(dialogs.shown()[1].open);
}

} // namespace
} // namespace platform
