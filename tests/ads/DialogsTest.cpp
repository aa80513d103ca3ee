/*
 * Drives the dialogs raised by EMP_Script and PopupView through a scripted dialog service and
 * checks what an answer causes: a quit request, an opened store page, a log line or text on the
 * panel. A typical test starts a game, calls the operation, reads the recorded dialog, presses a
 * button by index or label and then inspects the app and the log. The operation must come before
 * the press, because a press needs an open dialog. Further tests cover repeated dialogs, an absent
 * dialog service, a destroyed panel and the two pickers.
 */
#include "AdsGame.hpp"
#include "ads/EMP_Script.hpp"
#include "ads/PopupView.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

#include <string>

#include <gtest/gtest.h>

namespace ads::test {
namespace {

using Kind = platform::ScriptedDialogs::Kind;
using Strings = std::vector<std::string>;

constexpr const char* kStorePage =
    "https://play.google.com/store/apps/details?id=com.vellgames.fernwick";

// One button of a three-button dialog and its expected effects. ExitDialog reads quits and
// RatingDialog reads opens_store; the other flag is ignored in each, so setting it there tests
// nothing.
struct ButtonCase {
    std::size_t button;
    const char* logged;
    bool quits;
    bool opens_store;
};

// The case's name: the button's word in its log line ("Yes Button pressed": Yes).
std::string button_name(const ::testing::TestParamInfo<ButtonCase>& info) {
    // The first word has to be unique within a suite and made of letters, digits or underscores,
    // because GoogleTest builds the test name from it. The rest of the log line, with its spaces,
    // would be rejected.
    const std::string logged = info.param.logged;
    return logged.substr(0, logged.find(' '));
}

class ExitDialog : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ExitDialog, OnlyYesQuits) {
    AdsGame g;
    g.start();
    g.component<EMP_Script>("EMP").Quit_fun();
    const auto& shown = g.last_dialog();
    EXPECT_EQ(shown.kind, Kind::ThreeButton);
    EXPECT_EQ(shown.title, "Exit Game");
    EXPECT_EQ(shown.message, "Do you really want to exit?");
    // The middle button has an empty label but still exists: pressing index 1 logs "Later Button
    // pressed" and must not quit.
    EXPECT_EQ(shown.labels(), (Strings{"Yes", "", "No"}));
    // Pressing by index reaches the unlabelled button in the same way as the others. The assertion
    // ends the test if the press fails, since the checks below would then say nothing about that
    // button.
    ASSERT_TRUE(g.dialogs().press(GetParam().button));
    EXPECT_EQ(g.app().quit_requested(), GetParam().quits);
    EXPECT_TRUE(g.logged(engine::LogLevel::Info, GetParam().logged)) << g.log_text();
}

INSTANTIATE_TEST_SUITE_P(Buttons, ExitDialog,
                         ::testing::Values(ButtonCase{0, "Yes Button pressed", true, false},
                                           ButtonCase{1, "Later Button pressed", false, false},
                                           ButtonCase{2, "No Button pressed", false, false}),
                         button_name);

class RatingDialog : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(RatingDialog, OnlyRatingOpensTheStorePage) {
    AdsGame g;
    g.start();
    g.component<EMP_Script>("EMP").Rating_Game();
    const auto& shown = g.last_dialog();
    EXPECT_EQ(shown.title, "Like this game?");
    EXPECT_EQ(shown.message, "Please rate to support future updates!");
    EXPECT_EQ(shown.labels(), (Strings{"Rate app", "later", "No, thanks"}));
    ASSERT_TRUE(g.dialogs().press(GetParam().button));
    // Comparing the whole list, not just looking for the page, also catches a page opened twice or
    // opened by one of the declining buttons.
    EXPECT_EQ(g.app().opened_urls, GetParam().opens_store ? Strings{kStorePage} : Strings{});
    EXPECT_FALSE(g.app().quit_requested());
    EXPECT_TRUE(g.logged(engine::LogLevel::Info, GetParam().logged)) << g.log_text();
}

INSTANTIATE_TEST_SUITE_P(Buttons, RatingDialog,
                         ::testing::Values(ButtonCase{0, "Rate Button pressed", false, true},
                                           ButtonCase{1, "Later Button pressed", false, false},
                                           ButtonCase{2, "No Button pressed", false, false}),
                         button_name);

TEST(RatingDialogAgain, ADeclinedRatingIsOfferedAgainAndChangesNothing) {
    AdsGame g;
    g.start();
    auto& emp = g.component<EMP_Script>("EMP");
    emp.Rating_Game();
    ASSERT_TRUE(g.dialogs().press("No, thanks"));
    emp.Rating_Game();
    // open_count() covers dialogs still waiting for an answer, so the declined one no longer
    // counts. shown() keeps the answered ones too, which is why it holds two at the end.
    EXPECT_EQ(g.dialogs().open_count(), 1u);
    ASSERT_TRUE(g.dialogs().press("later"));
    EXPECT_TRUE(g.app().opened_urls.empty());
    EXPECT_EQ(g.dialogs().shown().size(), 2u);
}

TEST(ExitDialogAgain, EachAskOpensOneDialog) {
    AdsGame g;
    g.start();
    auto& emp = g.component<EMP_Script>("EMP");
    emp.Quit_fun();
    emp.Quit_fun();
    // A second request does not replace or reuse the first dialog, so two are waiting at once.
    EXPECT_EQ(g.dialogs().open_count(), 2u);
    // Both open dialogs carry the same labels, so the two presses use up one dialog each, and
    // neither answer may quit. The empty string is the label of the middle button.
    ASSERT_TRUE(g.dialogs().press("No"));
    ASSERT_TRUE(g.dialogs().press(""));
    EXPECT_FALSE(g.app().quit_requested());
    EXPECT_EQ(g.dialogs().open_count(), 0u);
}

TEST(NoDialogs, APlatformWithoutDialogsIsWarnedAboutAndNothingHappens) {
    AdsGame g;
    // The service is removed before start(), so the components never see one. From here on the
    // test must not call dialogs() or last_dialog(), as both dereference this pointer.
    g.game().services().dialogs.reset();
    g.start();
    auto& emp = g.component<EMP_Script>("EMP");
    emp.Quit_fun();
    emp.Rating_Game();
    // Sharing and the popup operation are called to show that they return normally without the
    // service; the warnings checked below are those of the other two.
    emp.Share_Game();
    g.component<PopupView>("Popup").OnDialogInfo();
    EXPECT_TRUE(g.logged(engine::LogLevel::Warning, "Quit_fun: this platform shows no dialogs"));
    EXPECT_TRUE(g.logged(engine::LogLevel::Warning, "Rating_Game: this platform shows no dialogs"));
    EXPECT_FALSE(g.app().quit_requested());
}

// One PopupView operation with the dialog it must open. labels and answers run in parallel: the
// test loops over labels and uses the same index in answers, so answers needs at least as many
// entries. The operation doubles as the test name and must therefore be unique.
struct PopupCase {
    const char* operation;
    Kind kind;
    const char* title;
    const char* message;
    Strings labels;
    Strings answers; // what each button writes, in button order
};

class PopupPanel : public ::testing::TestWithParam<PopupCase> {};

TEST_P(PopupPanel, EveryButtonWritesItsAnswerToThePanelAndTheLog) {
    const PopupCase& c = GetParam();
    // A new game for each button keeps the results apart. In a shared game, text or a log line
    // left by an earlier button could satisfy the check for a later one.
    for (std::size_t button = 0; button < c.labels.size(); ++button) {
        AdsGame g;
        g.start();
        g.call("Popup", "PopupView", c.operation);
        const auto& shown = g.last_dialog();
        EXPECT_EQ(shown.kind, c.kind);
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.message, c.message);
        EXPECT_EQ(shown.labels(), c.labels);
        ASSERT_TRUE(g.dialogs().press(button));
        EXPECT_EQ(g.node("Popup/txtLog").text()->text, c.answers[button]);
        EXPECT_TRUE(g.logged(engine::LogLevel::Info, c.answers[button]));
    }
}

// The expected answers do not follow the labels. OnDialogConfirm1 labels its second button "No1"
// yet writes "No Button pressed", and OnDialogNeutral1 leaves the middle label empty yet writes
// "Later Button pressed".
INSTANTIATE_TEST_SUITE_P(Operations, PopupPanel,
                         ::testing::Values(PopupCase{"OnDialogInfo",
                                                     Kind::Info,
                                                     "Info popup",
                                                     "Welcome To Native Popup",
                                                     {"Ok"},
                                                     {"OK Button pressed"}},
                                           PopupCase{"OnDialogConfirm",
                                                     Kind::Confirm,
                                                     "Confirm popup",
                                                     "Do you wants about app?",
                                                     {"Yes", "No"},
                                                     {"Yes Button pressed", "No Button pressed"}},
                                           PopupCase{"OnDialogConfirm1",
                                                     Kind::Confirm,
                                                     "Confirm popup",
                                                     "Do you wants about app?",
                                                     {"Yes", "No1"},
                                                     {"Yes Button pressed", "No Button pressed"}},
                                           PopupCase{"OnDialogNeutral",
                                                     Kind::ThreeButton,
                                                     "Like this game?",
                                                     "Please rate to support future updates!",
                                                     {"Rate app", "later", "No, thanks"},
                                                     {"Rate Button pressed", "Later Button pressed",
                                                      "No Button pressed"}},
                                           PopupCase{"OnDialogNeutral1",
                                                     Kind::ThreeButton,
                                                     "Like this game?",
                                                     "Please rate to support future updates!",
                                                     {"Rate app", "", "No, thanks"},
                                                     {"Rate Button pressed", "Later Button pressed",
                                                      "No Button pressed"}}),
                         [](const auto& info) { return std::string(info.param.operation); });

TEST(PopupPanelGone, AnAnswerAfterThePanelIsDestroyedIsDropped) {
    AdsGame g;
    g.start();
    g.call("Popup", "PopupView", "OnDialogInfo");
    // The dialog is opened first and the panel destroyed while it waits. The frame in between lets
    // the destruction go through before the answer arrives.
    g.game().destroy(g.node("Popup"));
    g.harness().frame();
    // The press itself must still succeed, because the dialog belongs to the service and outlives
    // the panel. Only then does the absent log line show that the answer was dropped.
    ASSERT_TRUE(g.dialogs().press("Ok"));
    EXPECT_FALSE(g.logged(engine::LogLevel::Info, "OK Button pressed"));
}

TEST(PopupPickers, DateAndTimePickersSayTheyAreMissing) {
    AdsGame g;
    g.start();
    g.call("Popup", "PopupView", "OnDatePicker");
    g.call("Popup", "PopupView", "OnTimePicker");
    EXPECT_TRUE(g.dialogs().shown().empty());
    EXPECT_TRUE(g.logged(engine::LogLevel::Info, "OnDatePicker: this platform has no date picker"));
    EXPECT_TRUE(g.logged(engine::LogLevel::Info, "OnTimePicker: this platform has no time picker"));
}

} // namespace
} // namespace ads::test
