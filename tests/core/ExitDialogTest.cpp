// Escape (the back key on Android) asks before the game ends, wherever the player is.

#include "CoreGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"

#include <gtest/gtest.h>

namespace core::test {
namespace {

using platform::ScriptedDialogs;

// Where the player is, given as the registry flags that describe the view.
struct Place {
    const char* name;
    bool in_room, zoom, inner_open;
};

class CoreExitDialog : public ::testing::TestWithParam<Place> {};

TEST_P(CoreExitDialog, EscapeOpensOneExitDialogPerPress) {
    const Place& place = GetParam();
    TempFolder folder;
    CoreGame g(folder.path(), platform::PlatformKind::Android);
    g.start();
    Registry& r = g.registry();
    // The flags are set directly, so no room or close-up has to be opened for the test.
    r.Bg_Entered = place.in_room;
    r.zoom = place.zoom;
    r.inner_open = place.inner_open;

    g.harness().key(engine::Key::Escape);
    // This must stop the test on failure, because the next line takes the first entry.
    ASSERT_EQ(g.dialogs().shown().size(), 1u);
    const ScriptedDialogs::Shown& dialog = g.dialogs().shown()[0];
    EXPECT_EQ(dialog.kind, ScriptedDialogs::Kind::ThreeButton);
    EXPECT_EQ(dialog.title, "Exit Game");
    EXPECT_EQ(dialog.message, "Do you really want to exit?");
    // The middle button has an empty label but keeps its position, so Yes is button 0 and No is
    // button 2.
    EXPECT_EQ(dialog.labels(), (std::vector<std::string>{"Yes", "", "No"}));

    g.harness().run(0.5f);
    EXPECT_EQ(g.dialogs().shown().size(), 1u) << "holding nothing opens nothing more";
    // The first dialog is still unanswered here. A new press opens another all the same, so the
    // record grows to 2.
    g.harness().key(engine::Key::Escape);
    EXPECT_EQ(g.dialogs().shown().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Places, CoreExitDialog,
                         ::testing::Values(Place{"title", false, false, false},
                                           Place{"room", true, false, false},
                                           Place{"close_up", true, true, false},
                                           Place{"inner_view", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// `button` is the position in the dialog: 0 is Yes, 1 the button without a label, 2 is No.
// `logged` is the line that the answer must leave in the log.
struct Answer {
    std::size_t button;
    const char* logged;
    bool quits;
};

TEST(CoreExitDialogAnswer, OnlyYesQuits) {
    for (const Answer& answer :
         {Answer{2, "No Button pressed", false}, Answer{1, "Later Button pressed", false},
          Answer{0, "Yes Button pressed", true}}) {
        // Each answer gets a fresh folder and game, so a quit request or an open dialog cannot
        // carry over to the next one.
        TempFolder folder;
        CoreGame g(folder.path());
        g.start();
        g.harness().key(engine::Key::Escape);
        ASSERT_TRUE(g.dialogs().press(answer.button));
        EXPECT_TRUE(g.log().contains(engine::LogLevel::Info, answer.logged)) << answer.logged;
        EXPECT_EQ(g.app().quit_requested(), answer.quits) << answer.logged;
        EXPECT_EQ(g.dialogs().open_count(), 0u);
        // The first press closed the dialog, so a second one finds nothing to answer and returns
        // false.
        EXPECT_FALSE(g.dialogs().press(answer.button)) << "an answered dialog is closed";
    }
}

TEST(CoreExitDialogAnswer, WithoutDialogsEscapeIsLoggedAndTheGameGoesOn) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    // The service is removed after start-up. From here on `g.dialogs()` must not be called, as it
    // dereferences this pointer; the checks use the log and the quit request.
    g.game().services().dialogs.reset();
    g.harness().key(engine::Key::Escape);
    EXPECT_TRUE(g.log().contains(engine::LogLevel::Warning, "no dialogs"));
    EXPECT_FALSE(g.app().quit_requested());
}

TEST(CoreExitDialogAnswer, WithoutAnAdControllerEscapeIsLoggedAndTheGameGoesOn) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    // The dialogs stay in place this time, so the empty record proves that Escape stopped before
    // asking for one.
    g.global().EMP_Script = nullptr;
    g.harness().key(engine::Key::Escape);
    EXPECT_TRUE(g.log().contains(engine::LogLevel::Error, "no EMP_Script"));
    EXPECT_TRUE(g.dialogs().shown().empty());
}

} // namespace
} // namespace core::test
