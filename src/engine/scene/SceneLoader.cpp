/*
 * Turns scene text into a detached node tree in stages: parse, build, then fill the references,
 * with one report collecting the problems of all three. Loading, linting and the tools' tree share
 * these stages through build_scene and differ in what follows: loading installs the tree in the
 * game, linting asks its components for further problems and drops it, and build_scene_tree hands
 * it to the caller. The functions that take a path read the whole file first; a failure there
 * becomes a problem in the returned list.
 */
#include "engine/scene/SceneLoader.hpp"

#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/SceneDocument.hpp"
#include "engine/scene/SceneReferences.hpp"
#include "engine/scene/SceneReport.hpp"
#include "engine/scene/SceneValueReader.hpp"
#include "platform/SimulatedServices.hpp"

#include <fstream>
#include <optional>
#include <ostream>

namespace engine {

namespace {

// A root may come with errors in `problems`, for instance from a reference that found nothing, so
// a caller that needs a clean tree checks both.
struct BuiltScene {
    std::unique_ptr<Node> root; // detached; null when nothing could be built
    std::vector<SceneProblem> problems;
};

BuiltScene build_scene(Game& game, std::string_view text, const std::string& file_name) {
    SceneReport report(file_name);
    SceneDocument document;
    // A text that does not parse ends here, with the parser's problems and no tree.
    if (!document.parse(text, report))
        return {nullptr, report.take_problems()};
    SceneValueReader values(report);
    SceneReferences references;
    std::unique_ptr<Node> root = SceneBuilder(game, values, references).build(document.root());
    // References are filled only once the whole tree stands, because a path may lead to a node
    // that comes later in the file.
    if (root)
        references.resolve(*root, game.classes(), report);
    return {std::move(root), report.take_problems()};
}

// The file's bytes, or nullopt with the reason in `problem`.
std::optional<std::string> read_file(const std::filesystem::path& file, std::string& problem) {
    // The overloads taking an error_code return their failures instead of throwing, so they end as
    // a `problem` text.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        problem = std::filesystem::exists(file, error) ? "is not a file" : "no such file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // The size is checked before the string is allocated, so a huge file costs no memory.
    if (!error && size > SceneDocument::kMaxBytes) {
        problem = SceneDocument::kTooLarge;
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    // After a failed file_size the returned size is meaningless, so the string is left empty and
    // the test below refuses the file. An empty file passes: reading 0 bytes succeeds, and the
    // parser judges the empty text.
    std::string text(error ? 0 : size, '\0');
    if (!in || error || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        problem = "cannot be read";
        return std::nullopt;
    }
    return text;
}

std::vector<SceneProblem> unreadable(const std::filesystem::path& file,
                                     const std::string& problem) {
    SceneReport report(file.string());
    report.file_error(problem);
    return report.take_problems();
}

} // namespace

SceneLoadResult load_scene(Game& game, const std::filesystem::path& file) {
    std::string problem;
    const std::optional<std::string> text = read_file(file, problem);
    if (!text)
        return {false, unreadable(file, problem)};
    return load_scene_text(game, *text, file.string());
}

SceneLoadResult load_scene_text(Game& game, std::string_view text, const std::string& file_name) {
    BuiltScene scene = build_scene(game, text, file_name);
    // Both checks come before set_root, since that call destroys the old tree. Warnings alone
    // pass, and are returned with the loaded scene.
    if (!scene.root || has_errors(scene.problems))
        return {false, std::move(scene.problems)};
    game.set_root(std::move(scene.root));
    return {true, std::move(scene.problems)};
}

std::vector<SceneProblem> lint_scene(const ClassRegistry& classes,
                                     const std::filesystem::path& file) {
    std::string problem;
    const std::optional<std::string> text = read_file(file, problem);
    if (!text)
        return unreadable(file, problem);
    return lint_scene_text(classes, *text, file.string());
}

namespace {

// What each component finds wrong with its own designer data, in tree order.
void add_component_problems(const Node& node, const std::string& file_name,
                            std::vector<SceneProblem>& out) {
    // A node's own components come before its children's, and the file name is filled in here for
    // each problem.
    for (const auto& component : node.components()) {
        for (SceneProblem& p : component->lint_problems()) {
            p.file = file_name;
            out.push_back(std::move(p));
        }
    }
    for (const auto& child : node.children())
        add_component_problems(*child, file_name, out);
}

} // namespace

std::vector<SceneProblem> lint_scene_text(const ClassRegistry& classes, std::string_view text,
                                          const std::string& file_name) {
    // The tree is built for a game that never runs: no hook runs, but lint_problems may ask
    // the services (the platform, for one), so they are simulated, with no data folder.
    Game scratch(classes, platform::simulated_services(platform::PlatformKind::Desktop, {}));
    BuiltScene built = build_scene(scratch, text, file_name);
    // Components are asked only about a tree without errors; in a refused one their references may
    // be unfilled. `built` is declared after `scratch`, so the tree is destroyed while its game
    // still exists.
    if (built.root && !has_errors(built.problems))
        add_component_problems(*built.root, file_name, built.problems);
    return built.problems;
}

SceneTree build_scene_tree(Game& scratch, const std::filesystem::path& file) {
    std::string problem;
    const std::optional<std::string> text = read_file(file, problem);
    if (!text)
        return {nullptr, unreadable(file, problem)};
    // Unlike load_scene, this keeps the tree when there are errors, so the caller looks at
    // `problems` as well as at the root.
    BuiltScene built = build_scene(scratch, *text, file.string());
    return {std::move(built.root), std::move(built.problems)};
}

bool log_problems(Game& game, const SceneLoadResult& result) {
    for (const auto& p : result.problems) {
        if (p.severity == SceneProblemSeverity::Error)
            game.log().error(to_string(p));
        else
            game.log().warning(to_string(p));
    }
    return result.loaded;
}

int lint_command(const ClassRegistry& classes, const std::filesystem::path& file,
                 std::ostream& out) {
    const std::vector<SceneProblem> problems = lint_scene(classes, file);
    for (const SceneProblem& p : problems)
        out << to_string(p) << '\n';
    if (problems.empty())
        out << file.string() << ": no problems\n";
    return problems.empty() ? 0 : 1;
}

} // namespace engine
