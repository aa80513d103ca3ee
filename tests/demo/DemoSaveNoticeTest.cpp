// The demo game when its progress cannot be saved: the notice on the canvas, checked by a
// replay's `expect` as a player would see it, first when the data folder is lost and then
// when it is back.

#include "app/GameRun.hpp"
#include "app/Replay.hpp"
#include "backends/headless/Harness.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

void play(headless::Harness& h, std::string_view replay) {
    std::string error;
    const auto steps = app::parse_replay(replay, error);
    ASSERT_TRUE(steps) << error;
    EXPECT_TRUE(app::play_replay(h, *steps, error)) << error;
}

std::string notice(headless::Harness& h) {
    return h.find("save_notice")->text()->text;
}

TEST(DemoSaveNotice, TellsThePlayerWhenProgressCannotBeSavedAndWhenItCanAgain) {
    const auto folder = testing_support::fresh_test_folder("fw_demo_notice");
    headless::Harness h(game::game_classes(), headless::Harness::Options{folder});
    ASSERT_TRUE(h.load(app::default_scene()));
    play(h, "wait 0.2\n"
            "expect save_notice inactive\n");

    // The data folder is lost under the game (an unplugged card, a removed folder).
    const auto away = folder.string() + ".away";
    std::filesystem::rename(folder, away);
    std::ofstream(folder) << "not a folder";
    play(h, "tap Title/Play_Page/Play\n"
            "tap Title/inst/Start\n"
            "wait 0.5\n"
            "expect save_notice active\n"
            "wait 4\n"
            "expect save_notice inactive\n");
    EXPECT_EQ(notice(h), "Progress cannot be saved: Not a directory");

    std::filesystem::remove(folder);
    std::filesystem::rename(away, folder);
    play(h, "tap Bg1/door3\n"
            "wait 0.5\n"
            "expect save_notice active\n");
    EXPECT_EQ(notice(h), "Progress is saved again");
}

} // namespace
