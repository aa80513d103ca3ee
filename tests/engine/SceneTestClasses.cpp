/*
 * Supplies the components that scene tests load and the helpers around them. The probe's two hooks
 * append to one log held by the game, so a test can read the order of creation and activation
 * afterwards. The lint hook turns the platform and the presence of a dialog service into a
 * problem, which makes the linting environment visible in the results.
 */
#include "engine/SceneTestClasses.hpp"

#include "engine/Game.hpp"
#include "engine/Node.hpp"
#include "platform/PlatformKind.hpp"

namespace scene_testing {

void Probe::on_created() {
    shared<HookLog>().created.push_back(node().path() + (target ? " -> " + target->name() : ""));
}

void Probe::on_activated() {
    shared<HookLog>().activated.push_back(node().path());
}

std::vector<SceneProblem> PlatformBound::lint_problems() const {
    const bool dialogs = game().services().dialogs != nullptr;
    return {{{},
             node().path(),
             {},
             "linted as " + std::string(platform::to_string(game().app().platform())) +
                 (dialogs ? " with dialogs" : " without dialogs")}};
}

const engine::ClassRegistry& test_classes() {
    // Built on the first call and then shared by reference for the rest of the run.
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

} // namespace scene_testing
