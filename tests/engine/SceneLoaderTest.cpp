#include "engine/scene/SceneLoader.hpp"

#include "engine/ClassRegistry.hpp"
#include "engine/Describe.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "support/CaseName.hpp"
#include "support/TestGame.hpp"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using engine::Color;
using engine::Component;
using engine::Describe;
using engine::Handle;
using engine::Node;
using engine::SceneProblem;
using engine::SceneProblemSeverity;
using engine::Vec2;
using engine::Vec3;

namespace {

// What the test components saw of their lifecycle, kept in the game like any class-wide state.
struct HookLog {
    std::vector<std::string> created; // "path -> target name" as on_created saw them
    std::vector<std::string> activated;
};

struct Lock : Component {
    int code = 0;
    static void describe(Describe<Lock>& d) { d.field("code", &Lock::code); }
};

struct Number_lock : Lock {
    int digits = 4;
    static void describe(Describe<Number_lock>& d) {
        d.field("code", &Number_lock::code).field("digits", &Number_lock::digits);
    }
};

// One field of every kind, lists and references, and hooks that record when they ran.
struct Probe : Component {
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec2 size;
    Vec3 offset;
    Color tint;
    Handle<Node> target;
    Handle<Lock> lock;
    Handle<Probe> partner;
    std::vector<int> numbers;
    std::vector<float> weights;
    std::vector<std::string> names;
    std::vector<Vec2> points;
    std::vector<Vec3> offsets;
    std::vector<Color> colors;
    std::vector<Handle<Node>> nodes;
    std::vector<Handle<Lock>> locks;

    static void describe(Describe<Probe>& d) {
        d.field("flag", &Probe::flag)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("size", &Probe::size)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .field("target", &Probe::target)
            .field("lock", &Probe::lock)
            .field("partner", &Probe::partner)
            .field("numbers", &Probe::numbers)
            .field("weights", &Probe::weights)
            .field("names", &Probe::names)
            .field("points", &Probe::points)
            .field("offsets", &Probe::offsets)
            .field("colors", &Probe::colors)
            .field("nodes", &Probe::nodes)
            .field("locks", &Probe::locks)
            .operation("open_fun", &Probe::open_fun);
    }
    void on_created() override {
        shared<HookLog>().created.push_back(node().path() +
                                            (target ? " -> " + target->name() : ""));
    }
    void on_activated() override { shared<HookLog>().activated.push_back(node().path()); }
    void open_fun() {}
};

// A class without designer fields.
struct Marker : Component {};

struct Piece : Component {
    int number = -1;
    std::string label;
    Handle<Node> home;
    Handle<Piece> next;
    static void describe(Describe<Piece>& d) {
        d.field("number", &Piece::number)
            .field("label", &Piece::label)
            .field("home", &Piece::home)
            .field("next", &Piece::next);
    }
};

// Reports, as a lint problem, what the services of the game it is linted in answer.
struct PlatformBound : Component {
    [[nodiscard]] std::vector<SceneProblem> lint_problems() const override {
        const bool dialogs = game().services().dialogs != nullptr;
        return {{{},
                 node().path(),
                 {},
                 "linted as " + std::string(platform::to_string(game().app().platform())) +
                     (dialogs ? " with dialogs" : " without dialogs")}};
    }
};

const engine::ClassRegistry& test_classes() {
    static const engine::ClassRegistry classes = [] {
        engine::ClassRegistry c;
        c.add<Lock>("Lock")
            .add<Number_lock>("Number_lock")
            .add<Probe>("Probe")
            .add<Piece>("Piece")
            .add<Marker>("Marker")
            .add<PlatformBound>("PlatformBound");
        return c;
    }();
    return classes;
}

std::string fixture(const std::string& name) {
    return std::string(FW_FIXTURES) + "/scenes/" + name;
}

std::string all_problems(const std::vector<SceneProblem>& problems) {
    std::string out;
    for (const auto& p : problems)
        out += to_string(p) + "\n";
    return out;
}

template <class T> T& component_at(engine::Game& game, const std::string& path) {
    Node* node = game.find(path);
    EXPECT_NE(node, nullptr) << path;
    T* c = node ? node->get_component<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return *c;
}

void expect_vec(Vec3 actual, Vec3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

void expect_color(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6);
    EXPECT_NEAR(actual.g, expected.g, 1e-6);
    EXPECT_NEAR(actual.b, expected.b, 1e-6);
    EXPECT_NEAR(actual.a, expected.a, 1e-6);
}

// The lodge fixture, loaded once per test into a fresh game.
class SceneLoaderLodge : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto result = engine::load_scene(*game, fixture("lodge.json"));
        ASSERT_TRUE(result.loaded) << all_problems(result.problems);
        ASSERT_TRUE(result.problems.empty()) << all_problems(result.problems);
    }
    Node& at(const std::string& path) {
        Node* n = game->find(path);
        EXPECT_NE(n, nullptr) << path;
        return n ? *n : *game->root();
    }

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
    EXPECT_EQ(p.size, (Vec2{4, 5}));
    expect_vec(p.offset, {1, 2, 3});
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
    EXPECT_EQ(root_probe.target, &door) << "a reference to a node later in the file";
    EXPECT_EQ(root_probe.lock, at("rooms/Bg1/safe").get_component<Number_lock>())
        << "a Lock field takes a derived class's component";
    EXPECT_EQ(root_probe.partner, at("rooms/Bg1").get_component<Probe>());
    std::vector<Node*> nodes;
    for (const auto& n : root_probe.nodes)
        nodes.push_back(n.get());
    EXPECT_EQ(nodes, (std::vector<Node*>{&at("rooms/Bg1"), nullptr, game->root(), game->root(),
                                         &at("rooms/Bg1")}));
    ASSERT_EQ(root_probe.locks.size(), 3u);
    EXPECT_EQ(root_probe.locks[0].get(), door.components()[0].get())
        << "the first Lock on the node";
    EXPECT_EQ(root_probe.locks[1], door.get_component<Number_lock>()) << "picked by #Class";
    EXPECT_EQ(root_probe.locks[2], nullptr);

    const Probe& bg1 = component_at<Probe>(*game, "rooms/Bg1");
    EXPECT_EQ(bg1.target, &at("rooms/Bg2")) << "../ starts at the parent";
    EXPECT_EQ(bg1.partner, &bg1) << ". is the component's own node";
    const Probe& safe = component_at<Probe>(*game, "rooms/Bg1/safe");
    EXPECT_EQ(safe.target, &at("rooms/Bg1/safe/handle"));
    EXPECT_EQ(safe.partner, &bg1) << "../.. climbs twice";
}

TEST_F(SceneLoaderLodge, ReadsNodeKeysAndTransforms) {
    Node& bg1 = at("rooms/Bg1");
    expect_vec(bg1.local_position(), {10, 20, 0});
    expect_vec(bg1.local_euler(), {0, 0, 90});
    expect_vec(bg1.local_scale(), {2, 2, 1});
    Node& safe = at("rooms/Bg1/safe");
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
    const auto& scale = open.tracks[1].keys;
    ASSERT_EQ(scale.size(), 3u);
    expect_vec(scale[0].value, {2, 2, 1});
    expect_vec(scale[1].value, {2, 3, 1});
    expect_vec(scale[2].value, {1, 2, 3});
    expect_vec(open.tracks[2].keys[0].value, {0, 0, 90});
    expect_vec(open.tracks[2].keys[1].value, {10, 20, 30});
    EXPECT_EQ(open.tracks[3].property, engine::TrackProperty::Alpha);
    EXPECT_FLOAT_EQ(open.tracks[3].keys[1].value.x, 0);
    EXPECT_EQ(player.clips[1].name, "close");
    EXPECT_FLOAT_EQ(player.clips[1].length, 1) << "defaults stay for what the file leaves out";
}

TEST_F(SceneLoaderLodge, SlotTemplateHasOneChildPerItemNumber) {
    Node& box = at("iBox");
    ASSERT_EQ(box.child_count(), 105u);
    for (std::size_t k = 0; k < box.child_count(); ++k) {
        const Node& slot = *box.child(k);
        ASSERT_EQ(slot.name(), std::to_string(k));
        EXPECT_EQ(slot.sprite()->picture, "items/" + std::to_string(k) + ".png");
        EXPECT_FALSE(slot.active_self());
        const Piece& item = *slot.get_component<Piece>();
        EXPECT_EQ(item.number, static_cast<int>(k));
        EXPECT_EQ(item.label, "item " + std::to_string(k));
    }
}

TEST_F(SceneLoaderLodge, GridCellsArePlacedByRowAndColumn) {
    Node& board = at("board");
    ASSERT_EQ(board.child_count(), 49u);
    struct Cell {
        const char* name;
        Vec3 position;
    };
    for (const Cell& cell :
         {Cell{"h1", {-300, 300, 2}}, Cell{"h2", {-200, 300, 2}}, Cell{"h7", {300, 300, 2}},
          Cell{"h8", {-300, 200, 2}}, Cell{"h49", {300, -300, 2}}}) {
        SCOPED_TRACE(cell.name);
        expect_vec(at(std::string("board/") + cell.name).local_position(), cell.position);
    }
    EXPECT_EQ(at("board/h49").collider()->size, (Vec2{90, 90}));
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
        EXPECT_EQ(p.home, &at("board/h" + std::to_string(n)));
        EXPECT_EQ(p.next, at("pieces/" + name + "/glow").get_component<Piece>());
        EXPECT_EQ(p.next->label, "glow of " + name);
        EXPECT_EQ(piece.tag(), "piece" + std::to_string(n));
        EXPECT_FLOAT_EQ(piece.local_position().x, 10.0f * static_cast<float>(n - 1))
            << "without columns the repeat is one row";
    }
}

TEST_F(SceneLoaderLodge, HooksRunOnceAfterReferencesAreFilled) {
    const HookLog& log = game->shared<HookLog>();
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
    Node& kept = game->create_node("kept", *old_root);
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
    EXPECT_EQ(game->root()->child_count(), 3u);
}

TEST(SceneLoader, LoadingReplacesTheScene) {
    auto game = testing_support::make_game(test_classes());
    ASSERT_TRUE(engine::load_scene_text(*game, R"({"name": "first"})", "a.json").loaded);
    ASSERT_TRUE(engine::load_scene_text(*game, R"({"name": "second"})", "b.json").loaded);
    EXPECT_EQ(game->root()->name(), "second");
}

TEST(SceneLoader, NestedRepeatsNumberWithTheInnermost) {
    auto game = testing_support::make_game(test_classes());
    const auto result = engine::load_scene_text(*game, R"({"name": "grid", "children": [
        {"repeat": {"name": "row{n}", "from": 1, "to": 2, "columns": 1, "step": [0, -50]},
         "node": {"position": [0, 100], "children": [
             {"repeat": {"name": "cell{n}", "from": 5, "to": 6, "step": [20, 0]},
              "node": {"sprite": {"picture": "cell{n}.png"}}}]}}]})",
                                                "nested.json");
    ASSERT_TRUE(result.loaded) << all_problems(result.problems);
    Node* cell = game->find("row2/cell6");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->sprite()->picture, "cell6.png");
    EXPECT_FLOAT_EQ(cell->local_position().x, 20);
    EXPECT_FLOAT_EQ(game->find("row2")->local_position().y, 50);
}

TEST(SceneLoader, CommentsAreAllowed) {
    auto game = testing_support::make_game(test_classes());
    const auto result = engine::load_scene_text(
        *game, "// the hall\n{\"name\": \"hall\" /* the root */}", "comments.json");
    EXPECT_TRUE(result.loaded) << all_problems(result.problems);
}

// --- problems ------------------------------------------------------------------------------

namespace {

struct BrokenScene {
    std::string what;
    std::string text;
    std::string node_path;
    std::string field;
    std::string message; // a part of the message
    SceneProblemSeverity severity = SceneProblemSeverity::Error;
};

void PrintTo(const BrokenScene& c, std::ostream* os) {
    *os << c.what;
}

std::string test_name(const ::testing::TestParamInfo<BrokenScene>& info) {
    return testing_support::case_name(info.param.what);
}

// A root with a child "room" and a probe with `fields`, so that each case needs one line.
std::string probe(const std::string& fields) {
    return R"({"name": "Canvas", "children": [{"name": "room"}], "components": [{"type": "Probe", )" +
           fields + "}]}";
}

class SceneLintBroken : public ::testing::TestWithParam<BrokenScene> {};

} // namespace

TEST_P(SceneLintBroken, ReportsExactlyTheOneProblem) {
    const BrokenScene& c = GetParam();
    const std::string& text = c.text;
    const auto problems = engine::lint_scene_text(test_classes(), text, "broken.json");
    ASSERT_EQ(problems.size(), 1u) << all_problems(problems);
    const SceneProblem& p = problems[0];
    EXPECT_EQ(p.file, "broken.json");
    EXPECT_EQ(p.node_path, c.node_path);
    EXPECT_EQ(p.field, c.field);
    EXPECT_NE(p.message.find(c.message), std::string::npos) << p.message;
    EXPECT_EQ(p.severity, c.severity);

    auto game = testing_support::make_game(test_classes());
    const auto loaded = engine::load_scene_text(*game, text, "broken.json");
    EXPECT_EQ(loaded.loaded, c.severity == SceneProblemSeverity::Warning);
    EXPECT_EQ(loaded.problems, problems) << "load and lint find the same";
}

INSTANTIATE_TEST_SUITE_P(
    SceneLint, SceneLintBroken,
    ::testing::Values(
        BrokenScene{"bool", probe(R"("flag": 1)"), "Canvas", "Probe.flag",
                    "expected true or false, found 1"},
        BrokenScene{"int from a fraction", probe(R"("count": 2.5)"), "Canvas", "Probe.count",
                    "expected a whole number, found 2.5"},
        BrokenScene{"int too large", probe(R"("count": 3000000000)"), "Canvas", "Probe.count",
                    "3000000000 is too large"},
        BrokenScene{"float from a string", probe(R"("speed": "fast")"), "Canvas", "Probe.speed",
                    "expected a number, found a string"},
        BrokenScene{"float too large", probe(R"("speed": 1e300)"), "Canvas", "Probe.speed",
                    "too large"},
        BrokenScene{"string", probe(R"("label": 7)"), "Canvas", "Probe.label",
                    "expected a string, found 7"},
        BrokenScene{"vec2 of three", probe(R"("size": [1, 2, 3])"), "Canvas", "Probe.size",
                    "expected [x, y], found an array of 3"},
        BrokenScene{"vec3 of one", probe(R"("offset": [1])"), "Canvas", "Probe.offset",
                    "expected [x, y] or [x, y, z], found an array of 1"},
        BrokenScene{"vec3 with a string", probe(R"("offset": [1, "2"])"), "Canvas", "Probe.offset",
                    "expected [x, y] or [x, y, z]"},
        BrokenScene{"color text", probe(R"("tint": "#ff00zz")"), "Canvas", "Probe.tint",
                    "\"#ff00zz\" is not a color"},
        BrokenScene{"color short", probe(R"("tint": "#fff")"), "Canvas", "Probe.tint",
                    "is not a color"},
        BrokenScene{"color range", probe(R"("tint": [2, 0, 0, 1])"), "Canvas", "Probe.tint",
                    "color components go from 0 to 1, found 2"},
        BrokenScene{"list element", probe(R"("numbers": [1, "x"])"), "Canvas", "Probe.numbers[1]",
                    "expected a whole number, found a string"},
        BrokenScene{"list not an array", probe(R"("numbers": 3)"), "Canvas", "Probe.numbers",
                    "expected an array [...], found 3"},
        BrokenScene{"{n} outside a repeat", probe(R"("count": "{n}")"), "Canvas", "Probe.count",
                    "expected a whole number, found a string"},
        BrokenScene{"unknown field", probe(R"("speeed": 1)"), "Canvas", "Probe.speeed",
                    "Probe has no field \"speeed\"; did you mean \"speed\"?"},
        BrokenScene{"unknown field far from any", probe(R"("zebra": 1)"), "Canvas", "Probe.zebra",
                    "Probe has no field \"zebra\"; its fields: flag, count, speed, label"},
        BrokenScene{
            "unknown field on the last of several components",
            R"({"name": "Canvas", "components": [{"type": "Probe"}, {"type": "Lock", "code": 1}, {"type": "Piece", "colour": 1}]})",
            "Canvas", "Piece.colour", "Piece has no field \"colour\"; its fields: number"},
        BrokenScene{"field of a class without fields",
                    R"({"name": "Canvas", "components": [{"type": "Marker", "x": 1}]})", "Canvas",
                    "Marker.x", "Marker has no field \"x\"; it has no designer fields"},
        BrokenScene{"unknown key far from any", R"({"name": "Canvas", "sprite": {"zebra": 1}})",
                    "Canvas", "sprite.zebra",
                    "unknown key; known here: picture, color, sorting_order"},
        BrokenScene{"field twice", probe(R"("count": 1, "count": 2)"), "Canvas", "Probe.count",
                    "given more than once"},
        BrokenScene{"missing node", probe(R"("target": "room/nope")"), "Canvas", "Probe.target",
                    "\"room/nope\" finds nothing: \"Canvas/room\" has no child \"nope\""},
        BrokenScene{"above the root", probe(R"("target": "../x")"), "Canvas", "Probe.target",
                    "\"../x\" goes above the scene root"},
        BrokenScene{"empty step", probe(R"("target": "room//x")"), "Canvas", "Probe.target",
                    "\"room//x\" has an empty name between slashes"},
        BrokenScene{"empty path", probe(R"("target": "")"), "Canvas", "Probe.target",
                    "an empty path; write null for no reference"},
        BrokenScene{"reference of a wrong type", probe(R"("target": 5)"), "Canvas", "Probe.target",
                    "expected a path string or null, found 5"},
        BrokenScene{"missing node in a list", probe(R"("nodes": ["room", "attic"])"), "Canvas",
                    "Probe.nodes[1]", "\"attic\" finds nothing"},
        BrokenScene{"class on a node reference", probe(R"("target": "room#Lock")"), "Canvas",
                    "Probe.target", "a node reference names a node only"},
        BrokenScene{"no component of the class", probe(R"("lock": "room")"), "Canvas", "Probe.lock",
                    "\"Canvas/room\" has no Lock component"},
        BrokenScene{"picked class of another kind", probe(R"("lock": ".#Probe")"), "Canvas",
                    "Probe.lock", "Probe is not a Lock component"},
        BrokenScene{"picked class missing", probe(R"("partner": "room#Probe")"), "Canvas",
                    "Probe.partner", "\"Canvas/room\" has no Probe component"},
        BrokenScene{"picked class unknown", probe(R"("lock": "room#Safe")"), "Canvas", "Probe.lock",
                    "there is no component class \"Safe\""},
        BrokenScene{"unknown class", R"({"name": "Canvas", "components": [{"type": "Nope"}]})",
                    "Canvas", "components[0]", "there is no component class \"Nope\""},
        BrokenScene{"component without type", R"({"name": "Canvas", "components": [{"code": 1}]})",
                    "Canvas", "components[0]", "needs \"type\""},
        BrokenScene{"component not an object", R"({"name": "Canvas", "components": ["Lock"]})",
                    "Canvas", "components[0]", "expected an object {\"type\": ...}"},
        BrokenScene{"components not an array",
                    R"({"name": "Canvas", "components": {"type": "Lock"}})", "Canvas", "components",
                    "expected an array [...] of components, found an object"},
        BrokenScene{"unknown node key", R"({"name": "Canvas", "positon": [1, 2]})", "Canvas",
                    "positon", "unknown key; did you mean \"position\"?"},
        BrokenScene{"unknown part key", R"({"name": "Canvas", "sprite": {"colour": "#ffffff"}})",
                    "Canvas", "sprite.colour", "unknown key; did you mean \"color\"?"},
        BrokenScene{"part not an object", R"({"name": "Canvas", "sprite": "door.png"})", "Canvas",
                    "sprite", "expected an object {...}, found a string"},
        BrokenScene{"node key twice", R"({"name": "Canvas", "tag": "a", "tag": "b"})", "Canvas",
                    "tag", "given more than once"},
        BrokenScene{"position", R"({"name": "Canvas", "position": "0,0"})", "Canvas", "position",
                    "expected [x, y] or [x, y, z], found a string"},
        BrokenScene{"rotation", R"({"name": "Canvas", "rotation": [1, 2]})", "Canvas", "rotation",
                    "expected degrees about z, or [x, y, z], found an array of 2"},
        BrokenScene{"scale", R"({"name": "Canvas", "scale": "big"})", "Canvas", "scale",
                    "expected a number, [x, y] or [x, y, z], found a string"},
        BrokenScene{"active", R"({"name": "Canvas", "active": "yes"})", "Canvas", "active",
                    "expected true or false, found a string"},
        BrokenScene{"choice", R"({"name": "Canvas", "sprite": {"mask_interaction": "inside"}})",
                    "Canvas", "sprite.mask_interaction",
                    "\"inside\" is not one of \"none\", \"visible_inside_mask\", "
                    "\"visible_outside_mask\""},
        BrokenScene{"fill amount", R"({"name": "Canvas", "image": {"fill_amount": 2}})", "Canvas",
                    "image.fill_amount", "goes from 0 to 1"},
        BrokenScene{"line point", R"({"name": "Canvas", "line": {"points": [[0, 0], [1]]}})",
                    "Canvas", "line.points[1]", "expected [x, y] or [x, y, z]"},
        BrokenScene{"missing name", R"({"name": "Canvas", "children": [{"tag": "x"}]})",
                    "Canvas/children[0]", "name", "missing; every node has a name"},
        BrokenScene{"root without a name", R"({"tag": "x"})", "(root)", "name",
                    "missing; every node has a name"},
        BrokenScene{"name with a slash", R"({"name": "Canvas", "children": [{"name": "a/b"}]})",
                    "Canvas/children[0]", "name", "\"a/b\": a node name cannot hold '/' or '#'"},
        BrokenScene{"name that is a step", R"({"name": "Canvas", "children": [{"name": ".."}]})",
                    "Canvas/children[0]", "name", "\"..\" is a path step"},
        BrokenScene{"name not a string", R"({"name": "Canvas", "children": [{"name": 3}]})",
                    "Canvas/children[0]", "name", "expected a string, found 3"},
        BrokenScene{"children not an array", R"({"name": "Canvas", "children": {"name": "a"}})",
                    "Canvas", "children", "expected an array [...] of nodes, found an object"},
        BrokenScene{"child not an object", R"({"name": "Canvas", "children": [[]]})", "Canvas",
                    "children[0]", "expected a node {\"name\": ...}, found an array of 0"},
        BrokenScene{"root not an object", R"([{"name": "Canvas"}])", "", "",
                    "a scene file holds one JSON object, the root node; found an array of 1"},
        BrokenScene{"clip without a name",
                    R"({"name": "Canvas", "animation": {"clips": [{"length": 1}]}})", "Canvas",
                    "animation.clips[0].name", "missing; every clip has a name"},
        BrokenScene{"clip name twice",
                    R"({"name": "Canvas", "animation": {"clips": [{"name": "a"}, {"name": "a"}]}})",
                    "Canvas", "animation.clips[1].name",
                    "another clip of this node has the name \"a\""},
        BrokenScene{
            "event operation nobody has",
            R"({"name": "Canvas", "components": [{"type": "Probe"}], "animation": {"clips": [
                        {"name": "a", "events": [{"time": 0, "operation": "close_fun"}]}]}})",
            "Canvas", "animation.clips[0].events[0].operation",
            "no component of this node has an operation \"close_fun\""},
        BrokenScene{
            "event without operation",
            R"({"name": "Canvas", "animation": {"clips": [{"name": "a", "events": [{}]}]}})",
            "Canvas", "animation.clips[0].events[0].operation",
            "missing; an event calls an operation"},
        BrokenScene{
            "event after the clip's end",
            R"({"name": "Canvas", "components": [{"type": "Probe"}], "animation": {"clips": [
                        {"name": "a", "length": 0.5,
                         "events": [{"time": 2, "operation": "open_fun"}]}]}})",
            "Canvas", "animation.clips[0].events[0].time",
            "lies outside the clip (0 to 0.5 s); the event never runs",
            SceneProblemSeverity::Warning},
        BrokenScene{"track target missing",
                    R"({"name": "Canvas", "animation": {"clips": [{"name": "a", "tracks": [
                        {"target": "lid", "keys": []}]}]}})",
                    "Canvas", "animation.clips[0].tracks[0].target",
                    "\"lid\" finds nothing: \"Canvas\" has no child \"lid\""},
        BrokenScene{"track target climbing",
                    R"({"name": "Canvas", "children": [{"name": "lid"}], "animation": {"clips": [
                        {"name": "a", "tracks": [{"target": "./lid"}]}]}})",
                    "Canvas", "animation.clips[0].tracks[0].target",
                    "\"./lid\": a track's target is a path of child names below the animated node"},
        BrokenScene{"track property",
                    R"({"name": "Canvas", "animation": {"clips": [{"name": "a", "tracks": [
                        {"property": "colour"}]}]}})",
                    "Canvas", "animation.clips[0].tracks[0].property",
                    "\"colour\" is not one of \"position\", \"scale\", \"rotation\", \"alpha\""},
        BrokenScene{"keys out of order",
                    R"({"name": "Canvas", "animation": {"clips": [{"name": "a", "tracks": [
                        {"keys": [[1, 0, 0], [0.5, 1, 1]]}]}]}})",
                    "Canvas", "animation.clips[0].tracks[0].keys[1]", "keys go in time order"},
        BrokenScene{"key of the wrong size",
                    R"({"name": "Canvas", "animation": {"clips": [{"name": "a", "tracks": [
                        {"property": "alpha", "keys": [[0, 1, 1]]}]}]}})",
                    "Canvas", "animation.clips[0].tracks[0].keys[0]",
                    "expected [time, alpha], found an array of 3"},
        BrokenScene{"repeat going down",
                    R"({"name": "Canvas", "children": [
                        {"repeat": {"name": "b{n}", "from": 5, "to": 1}, "node": {}}]})",
                    "Canvas", "children[0].repeat.to", "is below \"from\""},
        BrokenScene{"repeat without a name",
                    R"({"name": "Canvas", "children": [
                        {"repeat": {"from": 1, "to": 2}, "node": {}}]})",
                    "Canvas", "children[0].repeat.name", "missing; it names the nodes"},
        BrokenScene{"repeat without a template",
                    R"({"name": "Canvas", "children": [
                        {"repeat": {"name": "b{n}", "from": 1, "to": 2}}]})",
                    "Canvas", "children[0].node", "missing; the template of the nodes"},
        BrokenScene{"repeat with an unknown key",
                    R"({"name": "Canvas", "children": [
                        {"repeat": {"name": "b{n}", "from": 1, "to": 2, "colums": 2}, "node": {}}]})",
                    "Canvas", "children[0].repeat.colums",
                    "unknown key; did you mean \"columns\"?"},
        BrokenScene{"named template",
                    R"({"name": "Canvas", "children": [
                        {"repeat": {"name": "b{n}", "from": 1, "to": 3}, "node": {"name": "b"}}]})",
                    "Canvas/b{n}", "name", "a repeated node takes its name from repeat.name"},
        BrokenScene{"fault of a template reported once",
                    R"({"name": "Canvas", "children": [
                        {"repeat": {"name": "b{n}", "from": 1, "to": 5},
                         "node": {"sprite": {"picture": "b{n}.png", "colour": "#fff"}}}]})",
                    "Canvas/b{n}", "sprite.colour", "unknown key"},
        BrokenScene{"fault of a template's child reported once",
                    R"({"name": "Canvas", "children": [
                        {"repeat": {"name": "b{n}", "from": 1, "to": 5}, "node": {"children": [
                            {"name": "glow{n}", "scale": "big"}]}}]})",
                    "Canvas/b{n}/glow{n}", "scale", "expected a number, [x, y] or [x, y, z]"},
        BrokenScene{"reference of a template without a number reported once",
                    R"({"name": "Canvas", "children": [
                        {"repeat": {"name": "b{n}", "from": 1, "to": 5},
                         "node": {"components": [{"type": "Piece", "home": "nowhere"}]}}]})",
                    "Canvas/b{n}", "Piece.home", "\"nowhere\" finds nothing"},
        BrokenScene{"reference from a repeat to a missing number",
                    R"({"name": "Canvas", "children": [
                        {"name": "board", "children": [
                            {"repeat": {"name": "h{n}", "from": 1, "to": 2}, "node": {}}]},
                        {"repeat": {"name": "b{n}", "from": 1, "to": 3},
                         "node": {"components": [{"type": "Piece", "home": "board/h{n}"}]}}]})",
                    "Canvas/b3", "Piece.home",
                    "\"board/h3\" finds nothing: \"Canvas/board\" has no child \"h3\""},
        BrokenScene{"repeated names without {n}",
                    R"({"name": "Canvas", "children": [
                        {"repeat": {"name": "tile", "from": 1, "to": 3}, "node": {}}]})",
                    "Canvas", "children", "3 children are named \"tile\"",
                    SceneProblemSeverity::Warning}),
    test_name);

TEST(SceneLint, AmbiguousPathIsAnErrorBesidesTheWarning) {
    const auto problems = engine::lint_scene_text(test_classes(), R"({"name": "Canvas",
        "children": [{"name": "a", "children": [{"name": "glow"}, {"name": "glow"},
            {"name": "c", "components": [{"type": "Probe", "target": "../glow"}]}]}]})",
                                                  "twins.json");
    ASSERT_EQ(problems.size(), 2u) << all_problems(problems);
    EXPECT_EQ(to_string(problems[0]), "twins.json: Canvas/a: children: warning: 2 children are "
                                      "named \"glow\"; a path through that name is ambiguous");
    EXPECT_EQ(to_string(problems[1]),
              "twins.json: Canvas/a/c: Probe.target: \"../glow\" is ambiguous: \"Canvas/a\" has "
              "2 children named \"glow\"");
}

TEST(SceneLint, ComponentsThatAskTheServicesAreLintedOnSimulatedOnes) {
    const auto problems = engine::lint_scene_text(
        test_classes(), R"({"name": "Canvas", "components": [{"type": "PlatformBound"}]})",
        "asks.json");
    ASSERT_EQ(problems.size(), 1u) << all_problems(problems);
    EXPECT_EQ(to_string(problems[0]), "asks.json: Canvas: linted as desktop with dialogs");
}

TEST(SceneLint, MalformedJsonNamesLineAndColumn) {
    const auto problems = engine::lint_scene(test_classes(), fixture("broken_syntax.json"));
    ASSERT_EQ(problems.size(), 1u) << all_problems(problems);
    EXPECT_EQ(problems[0].file, fixture("broken_syntax.json"));
    EXPECT_EQ(problems[0].node_path, "");
    EXPECT_EQ(problems[0].message.rfind("line 4, column 18: syntax error", 0), 0u)
        << problems[0].message;
}

TEST(SceneLint, ListsEveryProblemAtOnceInFileOrder) {
    const std::string file = fixture("many_problems.json");
    const auto problems = engine::lint_scene(test_classes(), file);
    std::vector<std::string> where;
    for (const auto& p : problems)
        where.push_back(p.node_path + " " + p.field);
    EXPECT_EQ(where,
              (std::vector<std::string>{"Canvas/Bg1 positon", "Canvas/Bg2 Probe.count",
                                        "Canvas/Bg3 components[0]", "Canvas/Bg2 Probe.target"}))
        << all_problems(problems);
}

TEST(SceneLint, CommandPrintsProblemsAndFailsOnAny) {
    std::ostringstream out;
    EXPECT_EQ(engine::lint_command(test_classes(), fixture("many_problems.json"), out), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find(fixture("many_problems.json") +
                        ": Canvas/Bg2: Probe.target: \"Bg9\" finds nothing: \"Canvas\" has no "
                        "child \"Bg9\"\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);

    std::ostringstream clean;
    EXPECT_EQ(engine::lint_command(test_classes(), fixture("lodge.json"), clean), 0);
    EXPECT_EQ(clean.str(), fixture("lodge.json") + ": no problems\n");
}

TEST(SceneLint, UnreadableFiles) {
    const std::string missing = fixture("no_such_scene.json");
    const auto problems = engine::lint_scene(test_classes(), missing);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(to_string(problems[0]), missing + ": no such file");
    const auto folder = engine::lint_scene(test_classes(), FW_FIXTURES);
    ASSERT_EQ(folder.size(), 1u);
    EXPECT_EQ(folder[0].message, "is not a file");

    auto game = testing_support::make_game(test_classes());
    const auto result = engine::load_scene(*game, missing);
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.problems, problems);
}

TEST(SceneLint, RunawayScenesAreRefusedWithoutExhaustingMemory) {
    const auto huge = engine::lint_scene_text(test_classes(),
                                              R"({"name": "Canvas", "children": [
            {"repeat": {"name": "a{n}", "from": 1, "to": 2000000000}, "node": {}}]})",
                                              "huge.json");
    ASSERT_EQ(huge.size(), 1u) << all_problems(huge);
    EXPECT_EQ(huge[0].message.rfind("the scene has more than 100000 nodes", 0), 0u);

    std::string deep;
    for (int i = 0; i < 150; ++i)
        deep += R"({"name": "n", "children": [)";
    for (int i = 0; i < 150; ++i)
        deep += "]}";
    const auto nested = engine::lint_scene_text(test_classes(), deep, "deep.json");
    ASSERT_EQ(nested.size(), 1u) << all_problems(nested);
    EXPECT_EQ(nested[0].field, "children");
    EXPECT_EQ(nested[0].message, "nodes nest more than 100 deep; the file is refused");
}

TEST(SceneLint, ProblemsReadAsFileNodeFieldMessage) {
    EXPECT_EQ(to_string(SceneProblem{"a.json", "Canvas/Bg1/door2", "Door.code", "bad"}),
              "a.json: Canvas/Bg1/door2: Door.code: bad");
    EXPECT_EQ(to_string(SceneProblem{"a.json", "", "", "no such file"}), "a.json: no such file");
    EXPECT_EQ(to_string(SceneProblem{"a.json", "Canvas", "", "odd", SceneProblemSeverity::Warning}),
              "a.json: Canvas: warning: odd");
}
