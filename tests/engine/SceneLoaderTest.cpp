/*
 * Loads scenes from JSON into a game and compares the nodes, parts, components and references that
 * result with expected values. Most tests share a fixture class that loads lodge.json into a new
 * game before each test and insists on a load without problems. The others use short inline texts
 * for refusal, warnings, replacement, nested repeats and comments. The numbers expected from the
 * lodge tests mirror that file, so the two have to change together.
 */
#include "engine/scene/SceneLoader.hpp"

#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/SceneTestClasses.hpp"
#include "support/TestGame.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace scene_testing;

namespace {

// Looks up a component by the path of its node. Paths given to the game start below the root and
// an empty one means the root itself, unlike the paths in problems, which begin with the root's
// name.
template <class T> T& component_at(engine::Game& game, const std::string& path) {
    Node* node = game.find(path);
    EXPECT_NE(node, nullptr) << path;
    T* c = node ? node->get_component<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return *c;
}

// Compares axis by axis, so a failure names the axis, and with gtest's float tolerance, as some of
// the values are the result of arithmetic such as a grid position.
void expect_vec(Vec3 actual, Vec3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// The channels often come from a division by 255, so they are compared with a tolerance. At 1e-6
// it lies far below one step of a byte channel, about 0.0039, and a neighbouring value cannot
// pass.
void expect_color(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6);
    EXPECT_NEAR(actual.g, expected.g, 1e-6);
    EXPECT_NEAR(actual.b, expected.b, 1e-6);
    EXPECT_NEAR(actual.a, expected.a, 1e-6);
}

// The lodge fixture, loaded once per test into a fresh game.
class SceneLoaderLodge : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test goes on to read a scene
    // that did not load.
    void SetUp() override {
        const auto result = engine::load_scene(*game, fixture("lodge.json"));
        ASSERT_TRUE(result.loaded) << all_problems(result.problems);
        // Stricter than the line above, since a scene with warnings also counts as loaded.
        ASSERT_TRUE(result.problems.empty()) << all_problems(result.problems);
    }
    // For nodes that a test takes for granted. On a wrong path it records the failure and hands
    // out the root, so that the caller still has a node to work with. Later failures in that test
    // may then speak of the root; the message with the path is the one to read first.
    Node& at(const std::string& path) {
        Node* n = game->find(path);
        EXPECT_NE(n, nullptr) << path;
        return n ? *n : *game->root();
    }

    // Member of the fixture object, which gtest creates anew for each test, so changes made by one
    // test do not reach the next. The game needs the test classes, or the component types in the
    // file would be unknown to it.
    std::unique_ptr<engine::Game> game = testing_support::make_game(test_classes());
};

} // namespace

// --- loading a correct scene ---------------------------------------------------------------

TEST_F(SceneLoaderLodge, ReadsFieldsOfEveryKind) {
    const Probe& p = component_at<Probe>(*game, "");
    EXPECT_EQ(game->root()->name(), "Canvas");
    EXPECT_EQ(game->root()->tag(), "MainCanvas");
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, -3);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.label, "hall");
    // The extra parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(p.size, (Vec2{4, 5}));
    expect_vec(p.offset, {1, 2, 3});
    // Byte channels are divided by 255, not 256: 128 / 255 is about 0.502, so a plain 0.5 would
    // fail the comparison.
    expect_color(p.tint, {1, 128 / 255.0f, 0, 64 / 255.0f});
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p.weights, (std::vector<float>{0.5f, 2}));
    EXPECT_EQ(p.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p.points, (std::vector<Vec2>{{0, 1}, {2, 3}}));
    EXPECT_EQ(p.offsets, (std::vector<Vec3>{{1, 2, 0}, {3, 4, 5}}));
    ASSERT_EQ(p.colors.size(), 2u);
    expect_color(p.colors[0], {0, 0, 0, 1});
    expect_color(p.colors[1], {0, 0.5f, 1, 1});
}

TEST_F(SceneLoaderLodge, ResolvesReferencesIncludingForwardAndRelativeOnes) {
    const Probe& root_probe = component_at<Probe>(*game, "");
    Node& door = at("rooms/Bg2/door");
    // Compared by address: the reference has to lead to the very node in the tree, not to an equal
    // one.
    EXPECT_EQ(root_probe.target, &door) << "a reference to a node later in the file";
    EXPECT_EQ(root_probe.lock, at("rooms/Bg1/safe").get_component<Number_lock>())
        << "a Lock field takes a derived class's component";
    EXPECT_EQ(root_probe.partner, at("rooms/Bg1").get_component<Probe>());
    // Unwraps the references into plain pointers, so that the whole list can be compared at once.
    std::vector<Node*> nodes;
    for (const auto& n : root_probe.nodes)
        nodes.push_back(n.get());
    // A null entry keeps its place instead of being dropped, so the indexes still match the file,
    // and one node may occur several times.
    EXPECT_EQ(nodes, (std::vector<Node*>{&at("rooms/Bg1"), nullptr, game->root(), game->root(),
                                         &at("rooms/Bg1")}));
    ASSERT_EQ(root_probe.locks.size(), 3u);
    // Without a class after the path, a Lock field takes the first component on the node that
    // fits. The next check picks the Number_lock by name, which shows that the choice can be
    // steered on a node with several.
    EXPECT_EQ(root_probe.locks[0].get(), door.components()[0].get())
        << "the first Lock on the node";
    EXPECT_EQ(root_probe.locks[1], door.get_component<Number_lock>()) << "picked by #Class";
    EXPECT_EQ(root_probe.locks[2], nullptr);

    const Probe& bg1 = component_at<Probe>(*game, "rooms/Bg1");
    EXPECT_EQ(bg1.target, &at("rooms/Bg2")) << "../ starts at the parent";
    EXPECT_EQ(bg1.partner, &bg1) << ". is the component's own node";
    const Probe& safe = component_at<Probe>(*game, "rooms/Bg1/safe");
    EXPECT_EQ(safe.target, &at("rooms/Bg1/safe/handle"));
    // Two steps up from rooms/Bg1/safe lead to rooms, so the path has to come down again to reach
    // Bg1.
    EXPECT_EQ(safe.partner, &bg1) << "../.. climbs twice";
}

TEST_F(SceneLoaderLodge, ReadsNodeKeysAndTransforms) {
    Node& bg1 = at("rooms/Bg1");
    expect_vec(bg1.local_position(), {10, 20, 0});
    expect_vec(bg1.local_euler(), {0, 0, 90});
    // The z is 1 where the position above has 0, because 1 is the factor that leaves a scale
    // unchanged.
    expect_vec(bg1.local_scale(), {2, 2, 1});
    Node& safe = at("rooms/Bg1/safe");
    // The parent Bg1 is active, as checked below, so the node's own flag alone makes it inactive
    // in the hierarchy. The hook test relies on this state of the safe.
    EXPECT_FALSE(safe.active_self());
    EXPECT_FALSE(safe.active_in_hierarchy());
    EXPECT_TRUE(bg1.active_in_hierarchy());
    expect_vec(safe.local_position(), {1, 2, 3});
    expect_vec(safe.local_euler(), {10, 20, 30});
    expect_vec(safe.local_scale(), {2, 3, 1});
    EXPECT_EQ(safe.get_component<Number_lock>()->code, 1234);
    ASSERT_NE(safe.collider(), nullptr);
    EXPECT_EQ(safe.collider()->size, (Vec2{80, 60}));
    EXPECT_EQ(safe.collider()->offset, (Vec2{0, -5}));
    EXPECT_TRUE(safe.collider()->is_trigger);
    EXPECT_FALSE(safe.collider()->enabled);
    EXPECT_EQ(at("rooms").sprite(), nullptr) << "a part the file does not give stays absent";
}

TEST_F(SceneLoaderLodge, ReadsRenderParts) {
    const engine::Sprite& s = *at("rooms/Bg2/door").sprite();
    EXPECT_EQ(s.picture, "rooms/door.png");
    expect_color(s.color, {1, 1, 1, 0.5f});
    EXPECT_EQ(s.sorting_order, 3);
    EXPECT_EQ(s.size, (Vec2{120, 240}));
    EXPECT_FALSE(s.enabled);
    // The file spells the choice as a lower-case name, visible_inside_mask, which the loader maps
    // to the enumerator.
    EXPECT_EQ(s.mask_interaction, engine::MaskInteraction::VisibleInsideMask);
    const engine::AudioSource& a = *at("rooms/Bg2/door").audio();
    EXPECT_EQ(a.clip, "Dooropen_snd");
    EXPECT_FLOAT_EQ(a.volume, 0.8f);
    EXPECT_FLOAT_EQ(a.pitch, 1.2f);
    EXPECT_TRUE(a.loop);

    Node& g = at("gallery");
    EXPECT_EQ(g.sprite_mask()->picture, "masks/round.png");
    EXPECT_EQ(g.sprite_mask()->front_order, 5);
    EXPECT_EQ(g.sprite_mask()->back_order, 1);
    EXPECT_FALSE(g.sprite_mask()->enabled);
    EXPECT_EQ(g.text()->text, "Level 1");
    EXPECT_FLOAT_EQ(g.text()->font_size, 24);
    // These come to 0.2, 0.4 and 0.6, as 51, 102, 153 and 255 are all multiples of 51.
    expect_color(g.text()->color, {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1});
    EXPECT_EQ(g.text()->size, (Vec2{300, 40}));
    EXPECT_FLOAT_EQ(g.image()->fill_amount, 0.25f);
    EXPECT_EQ(g.image()->fill_method, engine::FillMethod::Horizontal);
    expect_color(g.image()->color, {1, 1, 1, 0xcc / 255.0f});
    EXPECT_EQ(g.raw_image()->picture, "capture");
    EXPECT_EQ(g.raw_image()->size, (Vec2{64, 32}));
    EXPECT_EQ(g.line()->points, (std::vector<Vec3>{{0, 0, 0}, {10, 0, 1}}));
    EXPECT_FLOAT_EQ(g.line()->end_width, 4);
    EXPECT_EQ(g.line()->texture, "rope.png");
    EXPECT_EQ(g.line()->sorting_order, 9);
    EXPECT_EQ(g.particles()->burst_count, 20);
    EXPECT_FLOAT_EQ(g.particles()->lifetime, 1.5f);
    EXPECT_TRUE(g.particles()->playing);
}

TEST_F(SceneLoaderLodge, ReadsAnimationClips) {
    const engine::AnimationPlayer& player = *at("gallery").animation();
    EXPECT_FLOAT_EQ(player.speed, 0.5f);
    EXPECT_TRUE(player.play_on_start);
    // Asserted, like the other sizes here, because the lines after it index into the list.
    ASSERT_EQ(player.clips.size(), 2u);
    const engine::AnimationClip& open = player.clips[0];
    EXPECT_EQ(open.name, "open");
    EXPECT_FLOAT_EQ(open.length, 2);
    EXPECT_TRUE(open.loop);
    ASSERT_EQ(open.events.size(), 1u);
    EXPECT_FLOAT_EQ(open.events[0].time, 1.5f);
    EXPECT_EQ(open.events[0].operation, "open_fun");
    EXPECT_EQ(open.events[0].argument, 4);
    ASSERT_EQ(open.tracks.size(), 4u);
    EXPECT_EQ(open.tracks[0].target, "panel");
    EXPECT_EQ(open.tracks[0].property, engine::TrackProperty::Position);
    ASSERT_EQ(open.tracks[0].keys.size(), 2u);
    expect_vec(open.tracks[0].keys[0].value, {1, 2, 0});
    EXPECT_FLOAT_EQ(open.tracks[0].keys[1].time, 1);
    expect_vec(open.tracks[0].keys[1].value, {3, 4, 5});
    // The three keys cover a uniform factor of 2, separate factors for x and y, both with z left
    // at 1, and a factor for each axis.
    const auto& scale = open.tracks[1].keys;
    ASSERT_EQ(scale.size(), 3u);
    expect_vec(scale[0].value, {2, 2, 1});
    expect_vec(scale[1].value, {2, 3, 1});
    expect_vec(scale[2].value, {1, 2, 3});
    expect_vec(open.tracks[2].keys[0].value, {0, 0, 90});
    expect_vec(open.tracks[2].keys[1].value, {10, 20, 30});
    EXPECT_EQ(open.tracks[3].property, engine::TrackProperty::Alpha);
    // Alpha is a single number and is kept in the x of the key's value, so code that reads an
    // Alpha track has to look there.
    EXPECT_FLOAT_EQ(open.tracks[3].keys[1].value.x, 0);
    EXPECT_EQ(player.clips[1].name, "close");
    EXPECT_FLOAT_EQ(player.clips[1].length, 1) << "defaults stay for what the file leaves out";
}

TEST_F(SceneLoaderLodge, SlotTemplateHasOneChildPerItemNumber) {
    Node& box = at("iBox");
    // The numbers run from 0 to 104, so a child's index and its number are the same and k can
    // stand for both below.
    ASSERT_EQ(box.child_count(), 105u);
    for (std::size_t k = 0; k < box.child_count(); ++k) {
        const Node& slot = *box.child(k);
        // Asserted, so the loop stops at the first wrong name. With EXPECT a shift by one would
        // fail slot after slot and bury the cause.
        ASSERT_EQ(slot.name(), std::to_string(k));
        EXPECT_EQ(slot.sprite()->picture, "items/" + std::to_string(k) + ".png");
        EXPECT_FALSE(slot.active_self());
        const Piece& item = *slot.get_component<Piece>();
        // The repeat's number arrives in an int field as a number, and in the picture and the
        // label as part of a longer text.
        EXPECT_EQ(item.number, static_cast<int>(k));
        EXPECT_EQ(item.label, "item " + std::to_string(k));
    }
}

TEST_F(SceneLoaderLodge, GridCellsArePlacedByRowAndColumn) {
    Node& board = at("board");
    // Seven rows of seven cells.
    ASSERT_EQ(board.child_count(), 49u);
    struct Cell {
        const char* name;
        Vec3 position;
    };
    // For h{n} the column is (n - 1) % 7 and the row (n - 1) / 7; x grows by 100 per column and y
    // falls by 100 per row from (-300, 300). So h8 has column 0 and row 1, giving (-300, 200), and
    // h49 has column 6 and row 6, giving (300, -300). The chosen cells are the ends of the first
    // row, the start of the second and the last cell.
    for (const Cell& cell :
         {Cell{"h1", {-300, 300, 2}}, Cell{"h2", {-200, 300, 2}}, Cell{"h7", {300, 300, 2}},
          Cell{"h8", {-300, 200, 2}}, Cell{"h49", {300, -300, 2}}}) {
        // Adds the cell's name to a failure, which would otherwise only point at a line inside
        // expect_vec.
        SCOPED_TRACE(cell.name);
        expect_vec(at(std::string("board/") + cell.name).local_position(), cell.position);
    }
    EXPECT_EQ(at("board/h49").collider()->size, (Vec2{90, 90}));
    // Indexes count from 0 and the names from 1, so index 48 is h49.
    EXPECT_EQ(board.child(48)->name(), "h49") << "children keep the order of the numbers";
}

TEST_F(SceneLoaderLodge, RepeatedPiecesReferTheirOwnNumberedNodes) {
    Node& pieces = at("pieces");
    ASSERT_EQ(pieces.child_count(), 9u);
    for (int n = 1; n <= 9; ++n) {
        const std::string name = "b" + std::to_string(n);
        SCOPED_TRACE(name);
        Node& piece = at("pieces/" + name);
        const Piece& p = *piece.get_component<Piece>();
        EXPECT_EQ(p.number, n);
        // The number is put into the path before the lookup, so b3 refers to board/h3 and to no
        // other cell.
        EXPECT_EQ(p.home, &at("board/h" + std::to_string(n)));
        // Each copy has a glow child of its own, and next has to lead to the one below the same
        // piece.
        EXPECT_EQ(p.next, at("pieces/" + name + "/glow").get_component<Piece>());
        EXPECT_EQ(p.next->label, "glow of " + name);
        EXPECT_EQ(piece.tag(), "piece" + std::to_string(n));
        // The offset counts from the first copy and not from the number itself: b1 stays at 0 and
        // b9 lies at 80.
        EXPECT_FLOAT_EQ(piece.local_position().x, 10.0f * static_cast<float>(n - 1))
            << "without columns the repeat is one row";
    }
}

TEST_F(SceneLoaderLodge, HooksRunOnceAfterReferencesAreFilled) {
    // The hooks write into an object that belongs to the game, so with a new game the log holds
    // this load only.
    const HookLog& log = game->shared<HookLog>();
    // Each arrow shows the target that the component saw while its hook ran, which proves that the
    // references were filled before. The whole list is compared, so a hook that ran twice would
    // show up as an extra entry.
    EXPECT_EQ(log.created,
              (std::vector<std::string>{"Canvas -> door", "Canvas/rooms/Bg1 -> Bg2",
                                        "Canvas/rooms/Bg1/safe -> handle", "Canvas/gallery"}));
    EXPECT_EQ(log.activated,
              (std::vector<std::string>{"Canvas", "Canvas/rooms/Bg1", "Canvas/gallery"}))
        << "the inactive safe is not activated";
}

TEST(SceneLoader, RefusedSceneLeavesTheGameUntouched) {
    auto game = testing_support::make_game(test_classes());
    Node* old_root = game->root();
    // A child under the old root shows that the contents survive as well, not just the root
    // pointer.
    Node& kept = game->create_node("kept", *old_root);
    // Only the root's reference is wrong. The Probe on "a" is correct, yet its hook must not run
    // either, since the scene is refused as a whole.
    const auto result = engine::load_scene_text(
        *game,
        R"({"name": "Canvas", "components": [{"type": "Probe", "target": "nowhere"}],
            "children": [{"name": "a", "components": [{"type": "Probe"}]}]})",
        "inline.json");
    EXPECT_FALSE(result.loaded);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(game->root(), old_root);
    EXPECT_EQ(old_root->child(0), &kept);
    EXPECT_TRUE(game->shared<HookLog>().created.empty()) << "no hook of the refused scene ran";
    EXPECT_TRUE(game->log().lines().empty()) << "the caller shows the problems";
}

TEST(SceneLoader, ASceneWithWarningsOnlyLoadsAndReportsThem) {
    auto game = testing_support::make_game(test_classes());
    const auto result = engine::load_scene_text(
        *game, R"({"name": "Canvas", "children": [{"name": "a"}, {"name": "a"}, {"name": "b"}]})",
        "twins.json");
    EXPECT_TRUE(result.loaded);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(to_string(result.problems[0]),
              "twins.json: Canvas: children: warning: 2 children are named \"a\"; a path through "
              "that name is ambiguous");
    // Both nodes named "a" are created; the duplicate is neither dropped nor renamed.
    EXPECT_EQ(game->root()->child_count(), 3u);
}

TEST(SceneLoader, LoadingReplacesTheScene) {
    auto game = testing_support::make_game(test_classes());
    ASSERT_TRUE(engine::load_scene_text(*game, R"({"name": "first"})", "a.json").loaded);
    // The second load needs no clearing of the game in between.
    ASSERT_TRUE(engine::load_scene_text(*game, R"({"name": "second"})", "b.json").loaded);
    EXPECT_EQ(game->root()->name(), "second");
}

TEST(SceneLoader, NestedRepeatsNumberWithTheInnermost) {
    auto game = testing_support::make_game(test_classes());
    // Both repeats use {n}. The inner one runs from 5 to 6 and the outer from 1 to 2, so the two
    // numbers cannot be mistaken for each other.
    const auto result = engine::load_scene_text(*game, R"({"name": "grid", "children": [
        {"repeat": {"name": "row{n}", "from": 1, "to": 2, "columns": 1, "step": [0, -50]},
         "node": {"position": [0, 100], "children": [
             {"repeat": {"name": "cell{n}", "from": 5, "to": 6, "step": [20, 0]},
              "node": {"sprite": {"picture": "cell{n}.png"}}}]}}]})",
                                                "nested.json");
    ASSERT_TRUE(result.loaded) << all_problems(result.problems);
    Node* cell = game->find("row2/cell6");
    ASSERT_NE(cell, nullptr);
    // Inside the inner template {n} is the inner number; with the outer one this would be
    // cell2.png.
    EXPECT_EQ(cell->sprite()->picture, "cell6.png");
    // cell6 is the second copy after cell5, so it lies one step of 20 along. Counting from the
    // number itself would give 120.
    EXPECT_FLOAT_EQ(cell->local_position().x, 20);
    // The template's own 100 plus one step of -50. With one column each copy starts a new row,
    // which is why the y of the step applies.
    EXPECT_FLOAT_EQ(game->find("row2")->local_position().y, 50);
}

TEST(SceneLoader, CommentsAreAllowed) {
    auto game = testing_support::make_game(test_classes());
    // One comment of each form, before the root and inside it. Standard JSON has neither, so the
    // parser has to be set to accept them.
    const auto result = engine::load_scene_text(
        *game, "// the hall\n{\"name\": \"hall\" /* the root */}", "comments.json");
    EXPECT_TRUE(result.loaded) << all_problems(result.problems);
}
