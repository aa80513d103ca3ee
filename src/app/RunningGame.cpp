/*
 * Runs one engine game in fixed steps. A backend passes display time to advance, which turns it
 * into whole steps and asks running before each; frame then takes the player's input, steps the
 * game and lets the scene watch and the replay follow. The watch may call load from inside frame,
 * so the scene can change between two steps of one game.
 */
#include "app/RunningGame.hpp"

#include "analysis/LiveHint.hpp"
#include "backends/headless/SimulatedServices.hpp"
#include "core/StuckHint.hpp"
#include "engine/scene/SceneLoader.hpp"

namespace app {

namespace {

std::unique_ptr<engine::Game> make_game(const engine::ClassRegistry& classes,
                                        platform::Services services,
                                        const RunningGame::Options& options) {
    if (options.log)
        return std::make_unique<engine::Game>(classes, std::move(services), *options.log,
                                              options.seed);
    return std::make_unique<engine::Game>(classes, std::move(services), options.seed);
}

} // namespace

// player_ is built on *game_, so game_ must stay declared before it in the class.
RunningGame::RunningGame(const engine::ClassRegistry& classes, platform::Services services,
                         Options options)
    : classes_(classes), game_(make_game(classes, std::move(services), options)), player_(*game_) {}

bool RunningGame::load(const std::filesystem::path& scene_file, std::vector<std::string>* errors) {
    headless::read_pictures_beside(*game_, scene_file);
    const engine::SceneLoadResult result = engine::load_scene(*game_, scene_file);
    if (!engine::log_problems(*game_, result)) {
        if (errors)
            for (const engine::SceneProblem& p : result.problems)
                if (p.severity == engine::SceneProblemSeverity::Error)
                    errors->push_back(engine::to_string(p));
        return false;
    }
    game_->shared<core::StuckHintSlot>().hint =
        std::make_unique<analysis::LiveHint>(classes_, scene_file);
    return true;
}

bool RunningGame::load_text(std::string_view scene_json, std::string_view name) {
    return engine::log_problems(*game_,
                                engine::load_scene_text(*game_, scene_json, std::string(name)));
}

void RunningGame::watch_scene(const std::filesystem::path& scene_file) {
    watch_.emplace(scene_file, *game_);
}

void RunningGame::play_replay(std::vector<ReplayStep> steps) {
    replay_.emplace(std::move(steps));
}

void RunningGame::frame() {
    std::string why;
    // A refused input skips the step: frames_run_ stays as it was and the watch is not called.
    if (!player_.give_input(why)) {
        if (replay_)
            replay_->fail(why);
        return; // the player could not do what the frame was for
    }
    game_->step(static_cast<float>(FixedStepClock::kStep));
    ++frames_run_;
    if (watch_)
        watch_->after_frame(*this);
    if (replay_)
        replay_->frame_ran();
}

// Not a plain query: with a replay, each call moves it on. That branch returns first, so neither
// the frame limit nor a quit request ends a replay here.
bool RunningGame::running() {
    if (replay_) {
        replay_->progress(*game_, player_);
        return replay_->state() == ReplayRun::State::Playing;
    }
    if (frame_limit_ >= 0 && frames_run_ >= frame_limit_)
        return false;
    return !game_->app().quit_requested();
}

int RunningGame::advance(double seconds) {
    const int due = clock_.steps_due(seconds);
    int ran = 0;
    // The count is tested first, so a replay is not moved on when no step is due. Without a
    // replay, 3 steps due and a limit one frame away run one frame and return 1.
    while (ran < due && running()) {
        frame();
        ++ran;
    }
    return ran;
}

} // namespace app
