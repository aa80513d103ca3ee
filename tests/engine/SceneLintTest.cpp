/*
 * Checks what the scene linter reports for scenes written as JSON: the file, node path, field,
 * message and severity of each problem. A table of scenes with one fault apiece feeds a single
 * parameterized test, which lints the text and then loads the same text into a game, so that both
 * entry points have to agree. The separate tests cover what does not fit a table row: texts that
 * give two problems, fixture files, the lint command with its return value and output, and scenes
 * too large or too deep to expand. The component classes come from test_classes() throughout, so
 * field names such as Probe.count refer to those classes.
 */
#include "engine/Log.hpp"
#include "engine/SceneTestClasses.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "support/CaseName.hpp"
#include "support/TestGame.hpp"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace scene_testing;
using engine::SceneProblemSeverity;

// --- problems ------------------------------------------------------------------------------

namespace {

// One row of the table: a scene text and the single problem it has to give. The rows are
// aggregates filled by position, so reordering the fields here would silently give the strings in
// the table a different meaning. A row that stops after its message keeps the severity Error; the
// rows that expect a warning name it as the last value.
struct BrokenScene {
    // Names the case. Both the gtest name and the printed parameter derive from it, so it must
    // still differ from the other rows' names after case_name has converted it.
    std::string what;
    // The complete scene file as JSON. It should hold one fault only, since a second problem fails
    // the row.
    std::string text;
    // Path with the root's name included, such as "Canvas/b3". A node without a usable name goes
    // by its place, "Canvas/children[0]", or "(root)" for the root, and the path is empty when the
    // text has no root object. A fault of a repeat's template is reported once under the
    // unexpanded name, "Canvas/b{n}". A reference that fails for one number only names that copy:
    // b1 to b3 looking for h{n} among h1 and h2 fail at "Canvas/b3".
    std::string node_path;
    // Class and field for a component, with an index for a list element, as in "Probe.numbers[1]".
    // For the other keys of a node it is the key path inside that node, as in
    // "animation.clips[0].name".
    std::string field;
    // Matched as a substring, so a row can stop before a long tail such as the remaining field
    // names.
    std::string message; // a part of the message
    // Also decides the expected result of the load: a row with a warning has to load, a row with
    // an error has to be refused.
    SceneProblemSeverity severity = SceneProblemSeverity::Error;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenScene. Without it a failing case would show its parameter as a dump of bytes, because the
// struct has no stream operator.
void PrintTo(const BrokenScene& c, std::ostream* os) {
    *os << c.what;
}

// The name generator for the instantiation below the table. gtest refuses names with spaces,
// braces or apostrophes, all of which occur in the rows, so the text goes through case_name first.
std::string test_name(const ::testing::TestParamInfo<BrokenScene>& info) {
    return testing_support::case_name(info.param.what);
}

// A root with a child "room" and a probe with `fields`, so that each case needs one line.
std::string probe(const std::string& fields) {
    // The argument is pasted unchanged behind "type", so it has to be one or more complete pairs
    // without a comma at the end. For example "flag": 1 gives the component {"type": "Probe",
    // "flag": 1}. The child "room" gives the reference cases a node that exists, so that they can
    // fail at a later step, such as a missing component on it.
    return R"({"name": "Canvas", "children": [{"name": "room"}], "components": [{"type": "Probe", )" +
           fields + "}]}";
}

// Carries no state of its own. It ties the row type to TEST_P, and each row then runs as a test of
// its own that can be filtered and can fail alone.
class SceneLintBroken : public ::testing::TestWithParam<BrokenScene> {};

} // namespace

// Runs one row in two passes, lint first and then load. The result of the first pass serves as the
// expectation for the second, so the row's values are compared only once.
TEST_P(SceneLintBroken, ReportsExactlyTheOneProblem) {
    const BrokenScene& c = GetParam();
    const std::string& text = c.text;
    // The text comes from memory; "broken.json" is only a label, which has to come back in the
    // problem's file.
    const auto problems = engine::lint_scene_text(test_classes(), text, "broken.json");
    // Exactly one matters in both directions. None would make the access below invalid, which is
    // why this is an ASSERT, and two would mean that one fault is reported again as a consequence
    // of itself. For the template rows it also proves that five copies do not give five problems.
    ASSERT_EQ(problems.size(), 1u) << all_problems(problems);
    const SceneProblem& p = problems[0];
    EXPECT_EQ(p.file, "broken.json");
    EXPECT_EQ(p.node_path, c.node_path);
    EXPECT_EQ(p.field, c.field);
    // Streams the real message on failure, since the comparison itself would show nothing but two
    // positions.
    EXPECT_NE(p.message.find(c.message), std::string::npos) << p.message;
    EXPECT_EQ(p.severity, c.severity);

    // A new game for each row, because a row with a warning really does put its scene into the
    // game.
    auto game = testing_support::make_game(test_classes());
    const auto loaded = engine::load_scene_text(*game, text, "broken.json");
    // Warnings let the load go through and errors stop it. With one problem per row, its severity
    // alone tells which result is due.
    EXPECT_EQ(loaded.loaded, c.severity == SceneProblemSeverity::Warning);
    // A refused load still hands back its problems, so a caller that loads does not need to lint
    // first in order to show them.
    EXPECT_EQ(loaded.problems, problems) << "load and lint find the same";
}

// A table rather than ::testing::Values: as 75 arguments the cases took the compiler three
// seconds more.
const BrokenScene kBrokenScenes[] = {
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
                "Canvas", "sprite.zebra", "unknown key; known here: picture, color, sorting_order"},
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
    BrokenScene{"components not an array", R"({"name": "Canvas", "components": {"type": "Lock"}})",
                "Canvas", "components", "expected an array [...] of components, found an object"},
    BrokenScene{"unknown node key", R"({"name": "Canvas", "positon": [1, 2]})", "Canvas", "positon",
                "unknown key; did you mean \"position\"?"},
    BrokenScene{"unknown part key", R"({"name": "Canvas", "sprite": {"colour": "#ffffff"}})",
                "Canvas", "sprite.colour", "unknown key; did you mean \"color\"?"},
    BrokenScene{"part not an object", R"({"name": "Canvas", "sprite": "door.png"})", "Canvas",
                "sprite", "expected an object {...}, found a string"},
    BrokenScene{"node key twice", R"({"name": "Canvas", "tag": "a", "tag": "b"})", "Canvas", "tag",
                "given more than once"},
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
    BrokenScene{"line point", R"({"name": "Canvas", "line": {"points": [[0, 0], [1]]}})", "Canvas",
                "line.points[1]", "expected [x, y] or [x, y, z]"},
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
    BrokenScene{"event operation nobody has",
                R"({"name": "Canvas", "components": [{"type": "Probe"}], "animation": {"clips": [
                        {"name": "a", "events": [{"time": 0, "operation": "close_fun"}]}]}})",
                "Canvas", "animation.clips[0].events[0].operation",
                "no component of this node has an operation \"close_fun\""},
    BrokenScene{"event without operation",
                R"({"name": "Canvas", "animation": {"clips": [{"name": "a", "events": [{}]}]}})",
                "Canvas", "animation.clips[0].events[0].operation",
                "missing; an event calls an operation"},
    BrokenScene{"event after the clip's end",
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
                "Canvas", "children[0].repeat.colums", "unknown key; did you mean \"columns\"?"},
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
                SceneProblemSeverity::Warning}};

// A row added to the table becomes a test without further registration; it only needs a name of
// its own, as gtest does not accept two cases with the same name. The full names start with
// SceneLint/SceneLintBroken.ReportsExactlyTheOneProblem/ and end with the converted case name.
INSTANTIATE_TEST_SUITE_P(SceneLint, SceneLintBroken, ::testing::ValuesIn(kBrokenScenes), test_name);

// Two siblings of one name are only worth a warning as long as no path goes through that name.
// Here a reference does: from Canvas/a/c the step ".." leads to Canvas/a, and "glow" then fits two
// children. The reference has no single target, so it is an error in addition to the warning. This
// needs a test outside the table, whose rows allow one problem only.
TEST(SceneLint, AmbiguousPathIsAnErrorBesidesTheWarning) {
    const auto problems = engine::lint_scene_text(test_classes(), R"({"name": "Canvas",
        "children": [{"name": "a", "children": [{"name": "glow"}, {"name": "glow"},
            {"name": "c", "components": [{"type": "Probe", "target": "../glow"}]}]}]})",
                                                  "twins.json");
    // Both entries are read by index below, so the count is asserted first.
    ASSERT_EQ(problems.size(), 2u) << all_problems(problems);
    // The warning belongs to the parent, whose "children" key holds the twins, and not to either
    // twin. The word "warning" before the message comes from the severity.
    EXPECT_EQ(to_string(problems[0]), "twins.json: Canvas/a: children: warning: 2 children are "
                                      "named \"glow\"; a path through that name is ambiguous");
    // The error belongs to the node with the reference, and its line has no severity word. The
    // message gives the path as written and then the node at which the lookup stopped.
    EXPECT_EQ(to_string(problems[1]),
              "twins.json: Canvas/a/c: Probe.target: \"../glow\" is ambiguous: \"Canvas/a\" has "
              "2 children named \"glow\"");
}

// The call gets classes and a text but no game, so what a component asks its services has to be
// answered by simulated ones. The expected message shows which answers it saw: a desktop, with
// dialogs.
TEST(SceneLint, ComponentsThatAskTheServicesAreLintedOnSimulatedOnes) {
    const auto problems = engine::lint_scene_text(
        test_classes(), R"({"name": "Canvas", "components": [{"type": "PlatformBound"}]})",
        "asks.json");
    ASSERT_EQ(problems.size(), 1u) << all_problems(problems);
    // There is no field part between the node and the message, since this problem concerns the
    // node as a whole.
    EXPECT_EQ(to_string(problems[0]), "asks.json: Canvas: linted as desktop with dialogs");
}

// A text that does not parse yields no nodes to point at. The position therefore stands in the
// message, and the node path stays empty.
TEST(SceneLint, MalformedJsonNamesLineAndColumn) {
    const auto problems = engine::lint_scene(test_classes(), fixture("broken_syntax.json"));
    ASSERT_EQ(problems.size(), 1u) << all_problems(problems);
    // Linting a file reports the path exactly as it was passed in, here the full fixture path.
    EXPECT_EQ(problems[0].file, fixture("broken_syntax.json"));
    EXPECT_EQ(problems[0].node_path, "");
    // rfind with position 0 can only match at the very start, so this is a prefix test: it gives 0
    // if the message begins with the text and npos otherwise. Whatever follows the prefix is left
    // open.
    EXPECT_EQ(problems[0].message.rfind("line 4, column 18: syntax error", 0), 0u)
        << problems[0].message;
}

// One pass has to list all faults of a file, so that an early one does not hide those behind it.
TEST(SceneLint, ListsEveryProblemAtOnceInFileOrder) {
    const std::string file = fixture("many_problems.json");
    const auto problems = engine::lint_scene(test_classes(), file);
    std::vector<std::string> where;
    // Reduces each problem to its place, so that rewording a message does not touch this test
    // while a change of order does.
    for (const auto& p : problems)
        where.push_back(p.node_path + " " + p.field);
    // Bg2 appears twice. Its wrong field is listed in its place before Bg3, but its unresolved
    // reference comes after Bg3. A reference may point to a node further down the file, so targets
    // can only be judged once all nodes are known. File order thus holds within each of the two
    // steps, not across them.
    EXPECT_EQ(where,
              (std::vector<std::string>{"Canvas/Bg1 positon", "Canvas/Bg2 Probe.count",
                                        "Canvas/Bg3 components[0]", "Canvas/Bg2 Probe.target"}))
        << all_problems(problems);
}

// The command returns 1 for a file with problems and 0 for one without, and writes to the stream
// it is given, which lets the test read the output.
TEST(SceneLint, CommandPrintsProblemsAndFailsOnAny) {
    std::ostringstream out;
    EXPECT_EQ(engine::lint_command(test_classes(), fixture("many_problems.json"), out), 1);
    const std::string text = out.str();
    // The expected text includes the line break, so the message has to end its line.
    EXPECT_NE(text.find(fixture("many_problems.json") +
                        ": Canvas/Bg2: Probe.target: \"Bg9\" finds nothing: \"Canvas\" has no "
                        "child \"Bg9\"\n"),
              std::string::npos)
        << text;
    // One line for each of the four problems that the test above finds in the same fixture,
    // without a heading or a summary.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);

    // A second stream, because the comparison below is exact and would otherwise include the
    // output of the first run.
    std::ostringstream clean;
    // The loader tests also rely on this fixture being free of problems, so a warning added to it
    // fails here as well as there.
    EXPECT_EQ(engine::lint_command(test_classes(), fixture("lodge.json"), clean), 0);
    EXPECT_EQ(clean.str(), fixture("lodge.json") + ": no problems\n");
}

// A path that cannot be read gives an ordinary problem in the result, so callers handle it in the
// same way as a fault inside a scene.
TEST(SceneLint, UnreadableFiles) {
    const std::string missing = fixture("no_such_scene.json");
    const auto problems = engine::lint_scene(test_classes(), missing);
    ASSERT_EQ(problems.size(), 1u);
    // Node path and field are empty here, which leaves only the file and the message in the line.
    EXPECT_EQ(to_string(problems[0]), missing + ": no such file");
    // This path exists but is no file, and it gets a message different from that of a missing one.
    const auto folder = engine::lint_scene(test_classes(), FW_FIXTURES);
    ASSERT_EQ(folder.size(), 1u);
    EXPECT_EQ(folder[0].message, "is not a file");

    // Loading the missing file has to end in the same way: not loaded, with the same list of
    // problems as linting it.
    auto game = testing_support::make_game(test_classes());
    const auto result = engine::load_scene(*game, missing);
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.problems, problems);
}

// Covers two ways in which a small text can ask for too much: a repeat with a huge range, and
// nesting that would drive a recursive reader too deep.
TEST(SceneLint, RunawayScenesAreRefusedWithoutExhaustingMemory) {
    // One line of text asks for two billion nodes. The limit has to take effect before or during
    // the expansion; a count taken after building them all would come too late for the memory.
    const auto huge = engine::lint_scene_text(test_classes(),
                                              R"({"name": "Canvas", "children": [
            {"repeat": {"name": "a{n}", "from": 1, "to": 2000000000}, "node": {}}]})",
                                              "huge.json");
    // The whole scene gives one problem, not one for each node beyond the limit.
    ASSERT_EQ(huge.size(), 1u) << all_problems(huge);
    // A prefix test again, so the message may go on after the limit of 100000.
    EXPECT_EQ(huge[0].message.rfind("the scene has more than 100000 nodes", 0), 0u);

    // Builds a chain of 150 nodes, each the only child of the one before, which is well past the
    // limit of 100. The innermost has an empty list of children.
    std::string deep;
    for (int i = 0; i < 150; ++i)
        deep += R"({"name": "n", "children": [)";
    // Closes as many lists and objects as were opened. The text is therefore valid JSON, and the
    // refusal can only come from the depth and not from a syntax error.
    for (int i = 0; i < 150; ++i)
        deep += "]}";
    const auto nested = engine::lint_scene_text(test_classes(), deep, "deep.json");
    // The reader has to stop at the limit: going on would report the levels below it too and give
    // more than one problem.
    ASSERT_EQ(nested.size(), 1u) << all_problems(nested);
    // The problem is tied to the key that opens the level too many. The node path is not checked,
    // as it would be a long chain of equal names.
    EXPECT_EQ(nested[0].field, "children");
    EXPECT_EQ(nested[0].message, "nodes nest more than 100 deep; the file is refused");
}

// Fixes the form of a printed problem, on which the other tests and the command's output rely. The
// parts are joined by a colon and a space, and an empty part disappears together with its
// separator.
TEST(SceneLint, ProblemsReadAsFileNodeFieldMessage) {
    // No severity is given here, and the line shows no word for it; only a warning is marked.
    EXPECT_EQ(to_string(SceneProblem{"a.json", "Canvas/Bg1/door2", "Door.code", "bad"}),
              "a.json: Canvas/Bg1/door2: Door.code: bad");
    EXPECT_EQ(to_string(SceneProblem{"a.json", "", "", "no such file"}), "a.json: no such file");
    // The mark stands directly before the message, after the node when there is no field.
    EXPECT_EQ(to_string(SceneProblem{"a.json", "Canvas", "", "odd", SceneProblemSeverity::Warning}),
              "a.json: Canvas: warning: odd");
}
