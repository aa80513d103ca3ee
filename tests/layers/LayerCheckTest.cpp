/*
 * Tests the include rules between source folders, first on small texts and then on the real source
 * tree. The project's own matrix is loaded for the table of edges, so a change to that matrix can
 * fail these tests without any change to the checker. Short matrices written in the tests cover
 * how reach is worked out and how a malformed line is reported. The last test runs the built
 * program as a separate process and compares its exit status with what the library finds in the
 * same tree.
 */
#include "LayerCheck.hpp"

#include "support/TestFolder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kSource = std::filesystem::path(FW_SOURCE_DIR) / "src";
const std::filesystem::path kMatrix =
    std::filesystem::path(FW_SOURCE_DIR) / "tools/layers/matrix.txt";

// Reads the file again at each call. A file that cannot be opened gives an empty text here, not an
// error, so a wrong path shows up later as failures in the edge checks.
layers::LayerCheck project_matrix() {
    std::ifstream in(kMatrix);
    std::ostringstream text;
    text << in.rdbuf();
    return layers::LayerCheck::from_text(text.str());
}

// The include is kept with its quotes or angle brackets, because project headers and system
// headers are both judged and the delimiter goes into the checked text unchanged.
struct EdgeCase {
    const char* file;
    const char* include;
    bool allowed;
};

// The edges that broke the layers before, the ones the layers rely on, and the rules for
// files and headers outside them.
const EdgeCase kEdges[] = {
    {"core/Global.cpp", "\"ads/EMP_Script.hpp\"", false},
    {"core/Global.cpp", "\"interaction/Inventory.hpp\"", false},
    {"navigation/Bg_Enter.cpp", "\"ads/MyScreenShot.hpp\"", false},
    {"navigation/Bgmove.cpp", "\"puzzles/NumberLock.hpp\"", false},
    {"interaction/Click_fun.cpp", "\"puzzles/NumberLock.hpp\"", false},
    {"puzzles/frame/PuzzleFrame.cpp", "\"navigation/Zoom_Touch.hpp\"", false},
    {"platform/Services.hpp", "\"engine/Node.hpp\"", false},
    {"engine/Game.hpp", "\"core/Global.hpp\"", false},
    {"ads/EMP_Script.cpp", "\"promotion/My_Ads.hpp\"", false},
    {"backends/headless/Harness.cpp", "\"game/GameClasses.hpp\"", false},
    {"core/Global.cpp", "<SDL2/SDL.h>", false},
    {"engine/Game.cpp", "<curl/curl.h>", false},
    {"core/Global.cpp", "\"support/TestFolder.hpp\"", false},
    {"engine/Game.hpp", "\"platform/Services.hpp\"", true},
    {"interaction/Door_script.cpp", "\"navigation/OpenLook.hpp\"", true},
    {"interaction/Inventory.cpp", "\"engine/Node.hpp\"", true},
    {"puzzles/swap/SwapBoard.cpp", "\"puzzles/frame/Pieces.hpp\"", true},
    {"promotion/My_Ads.cpp", "\"ads/EMP_Script.hpp\"", true},
    {"game/GameClasses.cpp", "\"puzzles/PuzzleClasses.hpp\"", true},
    {"engine/scene/SceneLoader.cpp", "\"SceneDocument.hpp\"", true},
    {"backends/desktop/Window.cpp", "<SDL2/SDL.h>", true},
    {"app/main.cpp", "\"backends/desktop/DesktopRun.hpp\"", true},
    {"core/Global.cpp", "<vector>", true},
};

TEST(LayerCheckTest, TheMatrixRefusesBackEdgesAndAllowsWhatTheLayersRelyOn) {
    const layers::LayerCheck check = project_matrix();
    for (const EdgeCase& edge : kEdges) {
        const std::string text = std::string("// a file\n#include ") + edge.include + "\n";
        const auto violations = check.check_file(edge.file, text);
        EXPECT_EQ(violations.empty(), edge.allowed) << edge.file << " -> " << edge.include;
        if (!violations.empty()) {
            EXPECT_EQ(violations.front().where, std::string(edge.file) + ":2");
        }
    }
}

// The include itself is harmless, as <vector> is allowed for core/Global.cpp above. The single
// violation is about the file's place, so it carries no line number.
TEST(LayerCheckTest, AFileOutsideEveryFolderOfTheMatrixFails) {
    const auto violations = project_matrix().check_file("Loose.cpp", "#include <vector>\n");
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations.front().where, "Loose.cpp");
}

// "high" names just "mid" and still reaches "low" through it, while "*" opens the other layers to
// "top". The reverse directions stay refused.
TEST(LayerCheckTest, ReachIsTransitiveButNeverUpward) {
    const auto check = layers::LayerCheck::from_text("low ->\nmid -> low\nhigh -> mid\ntop -> *\n");
    EXPECT_TRUE(check.may_include("high", "low"));
    EXPECT_TRUE(check.may_include("top", "high"));
    EXPECT_FALSE(check.may_include("low", "mid"));
    EXPECT_FALSE(check.may_include("mid", "high"));
}

// The third line lacks its arrow. The comment on the first line is counted too, so the error must
// say 3, not 2.
TEST(LayerCheckTest, AMalformedMatrixNamesItsLine) {
    try {
        (void)layers::LayerCheck::from_text("# comment\nengine -> platform\ncore engine\n");
        FAIL() << "the matrix was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
}

// The program CTest runs: passes on the tree as it is, fails on a copy with one back edge.
TEST(LayerCheckTest, TheProgramPassesOnTheTreeAndFailsOnAPlantedBackEdge) {
    const std::string program = FW_LAYER_CHECK;
    const auto run = [&](const std::filesystem::path& root) {
        const std::string command =
            "'" + program + "' '" + root.string() + "' '" + kMatrix.string() + "' >/dev/null 2>&1";
        // The status is compared with zero and nothing more, since how the exit code is packed
        // into this value depends on the platform. Single quotes keep paths with spaces in one
        // piece for the shell.
        return std::system(command.c_str());
    };
    EXPECT_EQ(run(kSource), 0);

    // The edge is planted in a copy so the real sources stay untouched. "src" does not exist yet
    // in the fresh folder, so the copy creates it and the folder names line up with the matrix.
    const auto copy = testing_support::fresh_test_folder("fw_layers") / "src";
    std::filesystem::copy(kSource, copy, std::filesystem::copy_options::recursive);
    // The stream is a temporary that closes at the end of this statement, so the added line is on
    // disk before the program reads the tree.
    std::ofstream(copy / "puzzles/frame/PuzzleFrame.cpp", std::ios::app)
        << "#include \"navigation/Zoom_Touch.hpp\"\n";
    EXPECT_NE(run(copy), 0);

    const auto violations = project_matrix().check_tree(copy);
    ASSERT_EQ(violations.size(), 1u);
    // rfind with position 0 tests for a prefix. The line number is left out because it moves
    // whenever the real file grows or shrinks.
    EXPECT_EQ(violations.front().where.rfind("puzzles/frame/PuzzleFrame.cpp:", 0), 0u);
}

} // namespace
