// The demo game's scene starts cleanly and reaches its title screen.

#include "CoreGame.hpp"
#include "app/GameRun.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "engine/scene/SceneLoader.hpp"

#include <gtest/gtest.h>

namespace core::test {
namespace {

TEST(CoreDemoScene, HasNoProblems) {
    // The scene is checked against the registered classes without running it, and each problem
    // becomes its own failure, so one run lists them all.
    const auto problems = engine::lint_scene(game::game_classes(), app::default_scene());
    for (const auto& problem : problems)
        ADD_FAILURE() << engine::to_string(problem);
}

TEST(CoreDemoScene, ReachesTheTitle) {
    TempFolder folder;
    // The demo scene replaces the fixture scene that `CoreGame` loads by default.
    CoreGame g(folder.path(), platform::PlatformKind::Desktop, app::default_scene());
    g.start();
    g.harness().run(1);
    EXPECT_TRUE(g.shown("Title"));
    EXPECT_FALSE(g.shown("Title/Play_Page/Resume"));
    EXPECT_EQ(g.node("Title/version").text()->text, g.registry().current_version);
    // `save_file` flushes pending saves first, so the file can be looked for right away.
    EXPECT_TRUE(g.save_file().exists());
    EXPECT_FALSE(g.logged_errors()) << g.log_text();
}

} // namespace
} // namespace core::test
