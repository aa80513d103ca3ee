// Live editing: a changed scene file takes the running scene's place within a second of play,
// with the player's progress and the room or close-up on screen kept; a changed file with
// errors is refused with its problems in the log and in the window, and the old scene goes on. A
// changed picture is named for the window to draw anew.

#include "app/RunningGame.hpp"
#include "app/SceneRefusal.hpp"
#include "backends/headless/SimulatedServices.hpp"
#include "core/Global.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

namespace app {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty text, not an error.
std::string read_text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the file as an editor saves it, and dates it later than any write before: the clock
// behind file times may not tick between two writes of a test.
void edit(const fs::path& file, const std::string& text) {
    // Counts the edits of the whole program run, so each one moves the date further: the third
    // adds three seconds. The old date is read before writing, since writing sets a new one, and
    // the file therefore has to exist already.
    static int edits = 0;
    const auto written = fs::last_write_time(file);
    std::ofstream(file, std::ios::trunc) << text;
    fs::last_write_time(file, written + std::chrono::seconds(++edits));
}

// Changes only the first occurrence. A text that is not found fails the test, so a fixture that
// has drifted from these patterns is noticed, and the input comes back unchanged.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The rooms fixture copied to a folder of its own, playing with --watch on the copy.
class SceneWatchTest : public ::testing::Test {
  protected:
    // The order counts: the scene is written and loaded before the watch on it begins, and the
    // title is left for play, so every test starts in room 1 with a watch running. If an assertion
    // fails here, the test body is skipped.
    void SetUp() override {
        const fs::path fixtures = fs::path(FW_FIXTURES) / "navigation";
        fs::copy(fixtures / "art", scene_folder_ / "art", fs::copy_options::recursive);
        // Twins: a path stands for the first node of that name.
        original_ = replaced(read_text(fixtures / "rooms.json"), R"({"name": "lamp"},)",
                             R"({"name": "lamp"}, {"name": "twin", "active": false},
                                {"name": "twin"},)");
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before it is loaded.
        std::ofstream(scene_) << original_;
        ASSERT_TRUE(run_->load(scene_));
        run_->watch_scene(scene_);
        run_->frame();
        ASSERT_TRUE(node("Title").call("play_fun"));
        run_->frame();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            run_->frame();
    }
    void tap(const std::string& path) {
        run_->player().tap_at(*run_->player().aim(path));
        frames(20); // the tap and the input gates behind it
    }
    // A missing node is recorded as a failure and the root stands in for it, so the test can go on
    // without following a null pointer. Nodes are looked up by path each time, because a reload
    // replaces them.
    engine::Node& node(const std::string& path) {
        engine::Node* found = run_->game().find(path);
        EXPECT_TRUE(found) << path;
        return found ? *found : *run_->game().root();
    }
    // Asks whether the node and all its parents are active, unlike active_self, which the tests
    // use for a node's own flag.
    bool shown(const std::string& path) { return node(path).active_in_hierarchy(); }
    // Fetched from the running game on each call, so no test holds a reference across a reload.
    core::Registry& registry() { return core::Global::registry(run_->game()); }

    // These members are initialised in the order they are declared: scene_ is built from
    // scene_folder_, and run_ takes data_.
    fs::path scene_folder_ = testing_support::fresh_test_folder("fw_watch_scene");
    fs::path scene_ = scene_folder_ / "scene.json";
    fs::path data_ = testing_support::fresh_test_folder("fw_watch_data");
    std::string original_;
    std::unique_ptr<RunningGame> run_ = std::make_unique<RunningGame>(
        game::game_classes(), headless::simulated_services(platform::PlatformKind::Desktop, data_),
        RunningGame::Options{});
};

struct ViewCase {
    const char* name;
    const char* tap; // what the player opened before the edit
    std::vector<std::string> shown_after;
    std::vector<std::string> hidden_after;
    const char* back; // leads back to room 1 in the reloaded scene
};

// GoogleTest finds this by the type's namespace and prints the case's name in its messages instead
// of raw bytes.
void PrintTo(const ViewCase& c, std::ostream* out) {
    *out << c.name;
}

class SceneWatchViewTest : public SceneWatchTest, public ::testing::WithParamInterface<ViewCase> {};

// Opens a view, lets one look pass with the file untouched, then changes progress in memory and
// edits the file. After the next look the new scene has to carry both the designer's edits and the
// player's state, and still be playable.
TEST_P(SceneWatchViewTest, AnEditedSceneReplacesTheRunningOneKeepingTheViewAndTheProgress) {
    const ViewCase& c = GetParam();
    tap(c.tap);
    // Only compared after the reload, never followed, because the node it points to belongs to the
    // replaced scene.
    const engine::Node* before = run_->game().root();
    frames(SceneWatch::kFramesPerLook);
    ASSERT_EQ(run_->game().root(), before) << "an unchanged file is not loaded again";
    // Progress the save file has not seen: only the running game holds it.
    registry().door_arr[5] = true;
    const int room = registry().current_bg;

    // The two edits are of different kinds: a new position for Box, and an active flag dropped
    // from key_shadow, which is thereby shown from the start. The second could be undone by
    // carrying over the old scene's flags.
    std::string moved = replaced(original_, R"("name": "Box", "position": [420, -250, 0])",
                                 R"("name": "Box", "position": [100, 50, 0])");
    moved =
        replaced(moved, R"({"name": "key_shadow", "active": false})", R"({"name": "key_shadow"})");
    edit(scene_, moved);
    frames(SceneWatch::kFramesPerLook);

    // If the scene was not replaced, the last line of the log is printed, as it may tell why.
    ASSERT_NE(run_->game().root(), before) << run_->log().lines().back().text;
    EXPECT_FLOAT_EQ(node("Box").local_position().x, 100);
    EXPECT_FLOAT_EQ(node("Box").local_position().y, 50);
    EXPECT_TRUE(node("Bg1/key_shadow").active_self()) << "the designer's own edit wins";
    EXPECT_FALSE(node("Bg1/twin").active_self()) << "the first twin keeps its own flag";
    for (const auto& path : c.shown_after)
        EXPECT_TRUE(shown(path)) << path;
    for (const auto& path : c.hidden_after)
        EXPECT_FALSE(shown(path)) << path;
    EXPECT_TRUE(registry().door_arr[5]);
    EXPECT_TRUE(registry().resume);
    EXPECT_EQ(registry().current_bg, room);
    EXPECT_TRUE(run_->log().contains(engine::LogLevel::Info, "the changed scene is loaded"));
    EXPECT_FALSE(run_->log().contains(engine::LogLevel::Error, "")) << "no error on the way";

    // Looking right is not enough: the button that leads back has to work in the new scene and
    // bring the player to room 1.
    tap(c.back);
    EXPECT_TRUE(shown("Bg1")) << "the reloaded scene plays on from where the player was";
    EXPECT_EQ(registry().current_bg, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Views, SceneWatchViewTest,
    ::testing::Values(ViewCase{"Room",
                               "inventory/right_arw",
                               {"Bg2", "inventory"},
                               {"Title", "Bg1"},
                               "inventory/left_arw"},
                      ViewCase{"CloseUp",
                               "Bg1/zoom1",
                               {"zoom_container/zoom1", "zoom_container/zoom_close"},
                               {"Title", "Bg1", "Menu"},
                               "zoom_container/zoom_close"}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// The two faulty files fail in different ways: one is cut off in the middle of its text, the other
// is complete but names a component that does not exist. Both must leave the running scene in
// place, and a good edit afterwards must still be taken.
TEST_F(SceneWatchTest, AChangedSceneWithErrorsIsRefusedAndTheOldOneGoesOn) {
    struct Case {
        const char* name;
        std::string text;
        const char* problem; // in the log, as an error
    };
    const Case cases[] = {
        {"cut short", original_.substr(0, original_.size() / 2), "scene.json"},
        {"an unknown component",
         replaced(original_, R"({"type": "Bgmove"})", R"({"type": "NoSuchPart"})"), "NoSuchPart"},
    };
    // Room 2 is opened first because it is not where play starts: a scene begun anew would show
    // room 1 and be noticed.
    tap("inventory/right_arw");
    engine::Node* running = run_->game().root();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit(scene_, c.text);
        frames(SceneWatch::kFramesPerLook);
        EXPECT_EQ(run_->game().root(), running);
        EXPECT_TRUE(run_->log().contains(engine::LogLevel::Error, c.problem));
        EXPECT_TRUE(run_->log().contains(engine::LogLevel::Error, "the changed scene is refused"));
        // The notice is looked up below the old root, so it is part of the scene that goes on and
        // not of the refused one.
        const engine::Node* notice = running->find(kSceneRefusalNode);
        ASSERT_TRUE(notice && notice->active_in_hierarchy())
            << "the refusal is shown in the window";
        const std::string shown_text = notice->find("errors")->text()->text;
        EXPECT_NE(shown_text.find("the changed scene is refused"), std::string::npos) << shown_text;
        EXPECT_NE(shown_text.find(c.problem), std::string::npos) << shown_text;
        EXPECT_TRUE(shown("Bg2"));
        // Going to room 1 and back proves the scene still takes input, and leaves room 2 on screen
        // as the next case and the final check expect.
        tap("inventory/left_arw");
        EXPECT_TRUE(shown("Bg1")) << "the old scene still plays";
        tap("inventory/right_arw");
    }

    // Made from the original text, not from the faulty one, so this edit contains only the new
    // position.
    edit(scene_, replaced(original_, R"("name": "Box", "position": [420, -250, 0])",
                          R"("name": "Box", "position": [-30, 0, 0])"));
    frames(SceneWatch::kFramesPerLook);
    EXPECT_NE(run_->game().root(), running) << "the watch goes on after a refusal";
    EXPECT_FALSE(run_->game().root()->find(kSceneRefusalNode)) << "a good edit clears the notice";
    EXPECT_FLOAT_EQ(node("Box").local_position().x, -30);
    EXPECT_TRUE(shown("Bg2"));
}

// An editor may empty a file before it writes the new text. A look that falls between the two must
// neither load nor refuse anything.
TEST_F(SceneWatchTest, AnEmptiedFileIsAnEditStillBeingWritten) {
    engine::Node* running = run_->game().root();
    edit(scene_, "");
    frames(SceneWatch::kFramesPerLook);
    EXPECT_EQ(run_->game().root(), running);
    EXPECT_FALSE(run_->log().contains(engine::LogLevel::Error, "")) << "nothing is refused";

    // The text is the same as the one first loaded, yet the scene is loaded again, so writing the
    // file is enough and its content need not differ.
    edit(scene_, original_);
    frames(SceneWatch::kFramesPerLook);
    EXPECT_NE(run_->game().root(), running) << "the text written after it is loaded";
    EXPECT_TRUE(shown("Bg1"));
}

TEST_F(SceneWatchTest, AChangedPictureIsNamedForTheWindowWithinASecondAndNothingIsReloaded) {
    engine::Node* running = run_->game().root();
    const fs::path poster = scene_folder_ / "art" / "poster.svg";
    const std::string picture = read_text(poster);
    // A reference to the game's own list, which grows as looks find changes. Nothing here clears
    // it, so each later check sees all the entries so far.
    const auto& changed = run_->game().pictures().changed_files();
    frames(SceneWatch::kFramesPerLook);
    EXPECT_TRUE(changed.empty()) << "untouched pictures are no change";

    // The added newline changes the file but not the picture it draws. The text file beside it
    // must not be named.
    edit(poster, picture + "\n");
    std::ofstream(scene_folder_ / "notes.txt") << "not a picture";
    frames(SceneWatch::kFramesPerLook);
    EXPECT_EQ(changed, (std::vector<std::string>{"art/poster.svg"}));
    EXPECT_EQ(run_->game().root(), running) << "the scene stays";
    frames(SceneWatch::kFramesPerLook);
    EXPECT_EQ(changed.size(), 1u) << "once per change";

    // Emptied, the file is still being written; added and removed pictures are changes too.
    edit(poster, "");
    // The emptied poster adds no entry at this look.
    frames(SceneWatch::kFramesPerLook);
    EXPECT_EQ(changed.size(), 1u);
    std::ofstream(scene_folder_ / "art" / "new.PNG") << "png";
    fs::remove(poster);
    frames(SceneWatch::kFramesPerLook);
    // The first entry is left from the earlier edit; this look adds the new picture and then the
    // removed one. Names are relative to the scene's folder, and the capital letters in the
    // extension do not keep the new file from counting as a picture.
    EXPECT_EQ(changed,
              (std::vector<std::string>{"art/poster.svg", "art/new.PNG", "art/poster.svg"}));
}

} // namespace
} // namespace app
