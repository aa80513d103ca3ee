// The demo game, Fernwick Lodge Escape: its scene lints clean and names only files that
// exist, its walkthrough plays from the title to the completion screen and leaves a finished
// save, and the ending it does not use (from the last close-up) works in a fixture of its own.

#include "app/GameRun.hpp"
#include "app/Replay.hpp"
#include "backends/headless/Harness.hpp"
#include "core/AudioManager.hpp"
#include "core/Custom_Script.hpp"
#include "core/Registry.hpp"
#include "core/Sound.hpp"
#include "core/save/SaveFile.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "game/GameClasses.hpp"
#include "navigation/Zoom_Touch.hpp"
#include "support/FixtureGame.hpp"
#include "support/LogErrors.hpp"
#include "support/TestFolder.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kGameFolder = app::game_folder();

std::filesystem::path fresh_data_folder(const std::string& name) {
    return testing_support::fresh_test_folder("fw_demo_" + name);
}

using testing_support::errors_of;

// The save in `folder` once the game's writer has written everything handed to it.
core::SaveData saved(headless::Harness& h, const std::filesystem::path& folder) {
    core::Global::find(h.game())->flush_saves();
    return core::SaveFile::in_folder(folder, core::Registry::kDefaultGameName).read();
}

void for_each_node(engine::NodeRef node, const std::function<void(const engine::Node&)>& visit) {
    visit(node);
    for (engine::NodeRef child : node.children())
        for_each_node(*child, visit);
}

// Every file the loaded scene names: pictures of every part, sound clips, cursors and skins.
std::set<std::string> named_files(engine::Game& game) {
    std::set<std::string> files;
    const auto add = [&files](const std::string& f) {
        if (!f.empty())
            files.insert(f);
    };
    for_each_node(*game.root(), [&](engine::NodeRef n) {
        if (n.sprite())
            add(n.sprite()->picture);
        if (n.image())
            add(n.image()->picture);
        if (n.raw_image())
            add(n.raw_image()->picture);
        if (n.particles())
            add(n.particles()->picture);
        if (const auto* sound = n.get_component<core::Sound>())
            add(sound->clip);
        if (const auto* custom = n.get_component<core::Custom_Script>()) {
            for (const auto& cursor : custom->cursor_arr)
                add(cursor);
            for (const auto* skin :
                 {&custom->box_sprite1, &custom->box_sprite2, &custom->box_sprite3,
                  &custom->box_sprite4, &custom->box_sprite5, &custom->box_sprite6})
                add(*skin);
        }
    });
    return files;
}

// The walkthrough's steps up to and including the first that `last` picks; empty when the
// walkthrough cannot be read or has no such step.
std::vector<app::ReplayStep>
walkthrough_through(const std::function<bool(const app::ReplayStep&)>& last) {
    std::string error;
    auto steps = app::load_replay(kGameFolder / "walkthrough.replay", error);
    if (!steps)
        return {};
    const auto found = std::find_if(steps->begin(), steps->end(), last);
    if (found == steps->end())
        return {};
    steps->erase(found + 1, steps->end());
    return *steps;
}

TEST(DemoScene, LintsWithoutAnyProblem) {
    const auto problems = engine::lint_scene(game::game_classes(), kGameFolder / "scene.json");
    std::string listed;
    for (const auto& p : problems)
        listed += "\n  " + engine::to_string(p);
    EXPECT_TRUE(problems.empty()) << listed;
}

TEST(DemoScene, EveryPictureAndSoundItNamesIsInTheRepository) {
    headless::Harness h(game::game_classes(), {fresh_data_folder("files")});
    ASSERT_TRUE(h.load(kGameFolder / "scene.json")) << errors_of(h.log());
    const auto files = named_files(h.game());
    ASSERT_GT(files.size(), 100u); // rooms, furniture, items, pieces, buttons, banner, sounds
    for (const auto& f : files)
        EXPECT_TRUE(std::filesystem::is_regular_file(kGameFolder / f)) << f << " is missing";
}

TEST(DemoScene, DefinesEverySoundTheGamePlaysWithTheMusicLooping) {
    headless::Harness h(game::game_classes(), {fresh_data_folder("sounds")});
    ASSERT_TRUE(h.load(kGameFolder / "scene.json")) << errors_of(h.log());
    engine::NodeRef manager = h.find("AudioManager");
    ASSERT_NE(manager, nullptr);
    const auto* audio = manager->get_component<core::AudioManager>();
    ASSERT_NE(audio, nullptr);
    const auto find = [&](const std::string& name) -> const core::Sound* {
        for (const auto& s : audio->sounds)
            if (s && s->name == name)
                return s.get();
        return nullptr;
    };
    for (const char* name :
         {"Bg_snd", "Bgmove_snd", "Clk_snd", "clk_snd", "move_btn_snd", "wrong_clk_snd",
          "Dooropen_snd", "objtake_snd", "Objhit_snd", "iobj_remove_snd", "Gameover_snd"}) {
        const core::Sound* s = find(name);
        ASSERT_NE(s, nullptr) << name << " is not defined";
        EXPECT_EQ(s->loop, std::string(name) == "Bg_snd") << name;
    }
}

// The whole solution, played as the command line plays it: the title, every room, every
// close-up, every item, and the completion screen.
class DemoWalkthrough : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fresh_data_folder("walkthrough");
        harness_ = std::make_unique<headless::Harness>(game::game_classes(),
                                                       headless::Harness::Options{folder_});
        ASSERT_TRUE(harness_->load(app::default_scene())) << errors_of(harness_->log());
        std::string error;
        const auto steps = app::load_replay(kGameFolder / "walkthrough.replay", error);
        ASSERT_TRUE(steps) << error;
        passed_ = app::play_replay(*harness_, *steps, error);
        error_ = error;
    }

    [[nodiscard]] core::SaveData save() const { return saved(*harness_, folder_); }
    static int count(const core::SaveData::Flags& flags) {
        return static_cast<int>(std::count(flags.begin(), flags.end(), true));
    }

    std::filesystem::path folder_;
    std::unique_ptr<headless::Harness> harness_;
    bool passed_ = false;
    std::string error_;
};

TEST_F(DemoWalkthrough, PlaysFromTheTitleToTheCompletionScreenWithoutErrors) {
    ASSERT_TRUE(passed_) << error_;
    EXPECT_TRUE(harness_->find("GameComplete")->active_in_hierarchy());
    EXPECT_EQ(errors_of(harness_->log()), "");
}

TEST_F(DemoWalkthrough, LeavesAFinishedSaveWithEveryCloseUpSolved) {
    ASSERT_TRUE(passed_) << error_;
    const core::SaveData data = save();
    EXPECT_FALSE(data.resume);
    EXPECT_EQ(count(data.code_arr), 22); // every close-up but the fridge note, which has no puzzle
    EXPECT_EQ(count(data.obj_arr), 8);   // every item of the lodge taken
    EXPECT_EQ(count(data.hit_arr), 7);   // padlock, two candles, three books, front door
    EXPECT_EQ(count(data.door_arr), 3);  // the loop curtain is never recorded
}

// A solved spot looks solved: its `object` child is shown in place of its `panel`.
TEST_F(DemoWalkthrough, EverySolvedSpotShowsItsSolvedLook) {
    ASSERT_TRUE(passed_) << error_;
    std::vector<engine::NodeRef> spots;
    for_each_node(*harness_->game().root(), [&](engine::NodeRef n) {
        if (n.get_component<navigation::Zoom_Touch>() && n.child("object"))
            spots.push_back(n.get());
    });
    ASSERT_FALSE(spots.empty());
    for (engine::NodeRef spot : spots) {
        EXPECT_TRUE(spot->child("object")->active_self()) << spot->path();
        if (engine::NodeRef panel = spot->child("panel")) {
            EXPECT_FALSE(panel->active_self()) << spot->path();
        }
    }
}

TEST_F(DemoWalkthrough, TheNextStartOffersNoResume) {
    ASSERT_TRUE(passed_) << error_;
    headless::Harness next(game::game_classes(), headless::Harness::Options{folder_});
    ASSERT_TRUE(next.load(app::default_scene()));
    next.frames(2);
    EXPECT_TRUE(next.find("Title")->active_in_hierarchy());
    EXPECT_FALSE(next.find("Title/Play_Page/Resume")->active_self());
}

// The lodge's way out runs through its puzzles: a player who solves only the prints and the
// safe and goes straight for every item, door and target finds the items still locked away,
// and the front door stays shut. Steps on what is not shown yet are refused and the route
// goes on, as a tap on an empty place would.
TEST(DemoShortcut, ARouteThatSkipsThePuzzlesDoesNotReachTheCompletionScreen) {
    std::string error;
    const auto steps = app::load_replay(
        std::filesystem::path(FW_FIXTURES) / "demo" / "skip_puzzles.replay", error);
    ASSERT_TRUE(steps) << error;
    headless::Harness h(game::game_classes(),
                        headless::Harness::Options{fresh_data_folder("shortcut")});
    ASSERT_TRUE(h.load(app::default_scene())) << errors_of(h.log());
    for (const app::ReplayStep& step : *steps)
        if (!app::play_replay(h, {step}, error)) {
            EXPECT_NE(error.find("is not shown"), std::string::npos) << error;
        }
    const core::Registry& registry = h.game().shared<core::Registry>();
    ASSERT_TRUE(registry.code_arr[9]) << "the route played: the prints are solved";
    for (const int item : {3, 4, 5, 6})
        EXPECT_FALSE(registry.obj_arr[item]) << "item " << item << " lies behind a puzzle";
    EXPECT_FALSE(registry.hit_arr[8]) << "the front door took no key";
    EXPECT_FALSE(h.find("GameComplete")->active_in_hierarchy());
    EXPECT_EQ(errors_of(h.log()), "");
}

// Halfway out (the hall, the conservatory and the kitchen done), a resumed game shows every
// spot, clue and item holder its solved puzzles revealed, spots revealed by spots included.
TEST(DemoResume, AGameResumedHalfwayShowsWhatItsSolvedPuzzlesRevealed) {
    const auto folder = fresh_data_folder("halfway");
    const auto steps = walkthrough_through([](const app::ReplayStep& step) {
        return step.kind == app::ReplayStep::Kind::Expect && step.path == "Bg2" && step.active;
    });
    ASSERT_FALSE(steps.empty());
    std::string error;
    {
        headless::Harness first(game::game_classes(), headless::Harness::Options{folder});
        ASSERT_TRUE(first.load(app::default_scene()));
        ASSERT_TRUE(app::play_replay(first, steps, error)) << error;
    }
    const auto resumed = app::parse_replay("wait 0.2\n"
                                           "tap Title/Play_Page/Resume\n"
                                           "wait 0.5\n"
                                           "expect Bg1/sheet_music active\n"
                                           "expect Bg1/zoom19/object active\n"
                                           "tap Bg1/map/btn3\n"
                                           "wait 0.4\n"
                                           "expect Bg3/chalk active\n"
                                           "expect Bg3/zoom16/object active\n"
                                           "expect Bg3/zoom23/object active\n"
                                           "expect Bg3/zoom11/object active\n"
                                           "expect Bg3/zoom6 active\n"
                                           "expect Bg3/zoom20/object active\n"
                                           "tap inventory/right_arw\n"
                                           "wait 0.4\n"
                                           "expect Bg4/blossoms active\n"
                                           "expect Bg4/zoom17/object active\n"
                                           "expect Bg4/zoom8/object active\n"
                                           "expect Bg4/zoom21/object active\n"
                                           "expect Bg4/zoom22/object active\n"
                                           "expect Bg4/zoom24/object active\n"
                                           "expect Bg4/zoom13/object active\n",
                                           error);
    ASSERT_TRUE(resumed) << error;
    headless::Harness h(game::game_classes(), headless::Harness::Options{folder});
    ASSERT_TRUE(h.load(app::default_scene()));
    EXPECT_TRUE(app::play_replay(h, *resumed, error)) << error;
    EXPECT_EQ(errors_of(h.log()), "");
}

// A game killed during the 5 s ending kept the delivered key and Resume; started again, it
// plays the ending once more and reaches the completion screen.
TEST(DemoEnding, AGameKilledDuringTheEndingReachesTheCompletionScreenOnResume) {
    const auto folder = fresh_data_folder("killed_ending");
    const auto steps = walkthrough_through([](const app::ReplayStep& step) {
        return step.kind == app::ReplayStep::Kind::Drag && step.target == "Bg1/board8";
    });
    ASSERT_FALSE(steps.empty());
    std::string error;
    {
        headless::Harness first(game::game_classes(), headless::Harness::Options{folder});
        ASSERT_TRUE(first.load(app::default_scene()));
        ASSERT_TRUE(app::play_replay(first, steps, error)) << error;
        first.run(4.9f);
        ASSERT_FALSE(first.find("GameComplete")->active_self());
    }
    headless::Harness h(game::game_classes(), headless::Harness::Options{folder});
    ASSERT_TRUE(h.load(app::default_scene()));
    h.frames(2);
    ASSERT_TRUE(h.find("Title/Play_Page/Resume")->active_self());
    h.tap("Title/Play_Page/Resume");
    h.run(5.1f);
    EXPECT_TRUE(h.find("GameComplete")->active_in_hierarchy());
    EXPECT_FALSE(h.find("Bg1")->active_self());
    EXPECT_EQ(errors_of(h.log()), "");
    EXPECT_FALSE(saved(h, folder).resume);
}

// A game in progress: the next start offers Resume, and Play warns once before it replaces
// the progress.
TEST(DemoTitle, WarnsOnceBeforeANewGameReplacesTheOneInProgress) {
    const auto folder = fresh_data_folder("title");
    {
        headless::Harness first(game::game_classes(), headless::Harness::Options{folder});
        ASSERT_TRUE(first.load(app::default_scene()));
        first.frames(2);
        first.tap("Title/Play_Page/Play");
        first.tap("Title/inst/Start");
        first.run(0.5f);
        first.tap("Bg1/door3"); // some progress to lose
        first.run(1.5f);
    }
    ASSERT_TRUE(
        core::SaveFile::in_folder(folder, core::Registry::kDefaultGameName).read().door_arr[3]);

    headless::Harness h(game::game_classes(), headless::Harness::Options{folder});
    ASSERT_TRUE(h.load(app::default_scene()));
    h.frames(2);
    const auto shown = [&](const char* path) { return h.find(path)->active_in_hierarchy(); };
    EXPECT_TRUE(shown("Title/Play_Page/Resume"));
    h.tap("Title/Play_Page/Play");
    EXPECT_TRUE(shown("Title/Play_Page/Alert"));
    EXPECT_FALSE(shown("Title/inst"));
    h.tap("Title/Play_Page/Alert/Cancel");
    EXPECT_FALSE(shown("Title/Play_Page/Alert"));
    h.tap("Title/Play_Page/Play"); // warned already: straight to the instructions
    EXPECT_TRUE(shown("Title/inst"));
    h.tap("Title/inst/Start");
    h.run(0.5f);
    EXPECT_TRUE(shown("Bg1"));
    EXPECT_FALSE(saved(h, folder).door_arr[3]);
}

// The ending from the last close-up: solving its lock closes the view, the figure grows and
// the banner flies in, and the completion screen follows 5 s after the solution, with the
// music still playing (only the ending from a target stops it).
TEST(DemoCloseUpEnding, SolvingTheLastSpotShowsTheCompletionScreen) {
    testing_support::FixtureGame g("demo", "closeup_ending.json");
    g.start();
    g.harness().tap("Title/Play_Page/Play");
    g.harness().tap("Title/inst/Start");
    g.harness().run(0.5f);
    ASSERT_TRUE(g.shown("Bg1"));
    g.harness().tap("Bg1/zoom1");
    g.harness().run(0.3f);
    ASSERT_TRUE(g.shown("zoom_container/zoom1"));
    g.harness().tap("zoom_container/zoom1/b1");
    g.harness().run(1.0f); // the lock's test and opening
    EXPECT_FALSE(g.shown("zoom_container/zoom1"));
    EXPECT_FALSE(g.shown("GameComplete"));
    g.harness().run(3.0f); // the ending starts 3 s after the view closed
    EXPECT_TRUE(g.shown("complete"));
    EXPECT_TRUE(g.shown("Bg1/zoom1/char"));
    EXPECT_EQ(g.plays("Gameover_snd"), 1);
    g.harness().run(2.5f);
    EXPECT_TRUE(g.shown("GameComplete"));
    EXPECT_FALSE(g.shown("Bg1"));
    EXPECT_FALSE(g.shown("complete"));
    EXPECT_EQ(g.node("GameComplete/Score").text()->text, std::to_string(g.registry().Score));
    EXPECT_FALSE(g.registry().resume);
    EXPECT_TRUE(g.node("AudioManager/Bg_snd").audio()->playing);
}

// Left during the 5 s ending, the last spot is solved and its collider gone: Resume plays
// the ending again rather than leaving a lodge with nothing to do.
TEST(DemoCloseUpEnding, AGameLeftDuringTheEndingEndsOnResume) {
    const auto folder = fresh_data_folder("left_closeup_ending");
    const std::filesystem::path scene =
        std::filesystem::path(FW_FIXTURES) / "demo" / "closeup_ending.json";
    testing_support::FixtureGame g({scene, folder});
    g.start();
    g.play();
    g.harness().run(0.3f);
    g.harness().tap("Bg1/zoom1");
    g.harness().run(0.3f);
    g.harness().tap("zoom_container/zoom1/b1");
    g.harness().run(4.5f);
    ASSERT_FALSE(g.shown("GameComplete"));

    g.restart();
    ASSERT_TRUE(g.shown("Title/Play_Page/Resume"));
    g.harness().tap("Title/Play_Page/Resume");
    EXPECT_FALSE(g.registry().mouse_enabled) << "nothing else is playable";
    g.harness().run(2.1f);
    EXPECT_TRUE(g.shown("GameComplete"));
    EXPECT_TRUE(g.shown("Bg1/zoom1/char"));
    EXPECT_FALSE(g.registry().resume);
}

// A spot that is not the last ends nothing.
TEST(DemoCloseUpEnding, AnOrdinarySpotClosesWithoutEnding) {
    testing_support::FixtureGame g("demo", "closeup_ending.json");
    g.start();
    g.play();
    g.harness().run(0.3f);
    g.harness().tap("Bg1/zoom2");
    g.harness().run(0.3f);
    g.harness().tap("zoom_container/zoom2/b1");
    g.harness().run(7.0f);
    EXPECT_FALSE(g.shown("zoom_container/zoom2"));
    EXPECT_TRUE(g.shown("Bg1"));
    EXPECT_FALSE(g.shown("complete"));
    EXPECT_FALSE(g.shown("GameComplete"));
    EXPECT_TRUE(g.registry().code_arr[2]);
}

} // namespace
