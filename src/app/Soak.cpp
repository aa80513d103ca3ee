#include "app/Soak.hpp"

#include "app/GameRun.hpp"
#include "app/Replay.hpp"
#include "backends/headless/Harness.hpp"
#include "core/Global.hpp"
#include "engine/Node.hpp"
#include "game/GameClasses.hpp"
#include "navigation/Zoom_Touch.hpp"
#include "platform/ScriptedDialogs.hpp"
#include "puzzles/click_lock_pz.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <regex>
#include <stdexcept>

namespace app {

namespace {

constexpr float kLockLimit = 2;       // seconds of game time input may stay shut, still
constexpr int kTweenCeiling = 3000;   // far above any scene's need: growth without bound
constexpr int kDelayedCeiling = 1000; // likewise for delayed calls
constexpr std::size_t kProblemLimit = 25;
constexpr float kQuietTime = 15;
constexpr int kQuietTweenCeiling = 200;  // the scene's own loops, with room to spare
constexpr int kQuietDelayedCeiling = 50; // repeating calls and the odd slow one
constexpr float kSettleTime = 3;
constexpr float kWaitAfterOpening = 0.5f;

using Clock = std::chrono::steady_clock;

bool takes_taps(const engine::Node& node) {
    return node.collider() && node.collider()->enabled && !node.is_destroying();
}

void collect_tappable(const engine::Node& node, std::vector<const engine::Node*>& out) {
    if (!node.active_in_hierarchy() || node.is_destroying())
        return;
    if (takes_taps(node))
        out.push_back(&node);
    for (const auto& child : node.children())
        collect_tappable(*child, out);
}

// Where a tap at the node lands: the centre of its collider.
engine::Vec2 aim_at(const engine::Node& node) {
    const engine::Vec2 offset = node.collider() ? node.collider()->offset : engine::Vec2{};
    return node.local_to_world().apply({offset.x, offset.y, 0}).xy();
}

bool animation_playing(const engine::Node& node) {
    if (!node.active_in_hierarchy())
        return false;
    if (node.animation() && node.animation()->playing)
        return true;
    for (const auto& child : node.children())
        if (animation_playing(*child))
            return true;
    return false;
}

// The walkthrough's solution of one close-up: the steps from its opening to its closing,
// the spot's own tap left out (the check opens the view itself).
struct CloseUpSolution {
    int room = 0;
    int zoom = 0;
    std::vector<ReplayStep> steps;
};

// Every close-up the walkthrough opens and leaves solved, with the last such solution of
// each; close-ups whose solution uses the bar's items are left out (random play may have
// used those items up), and so are those only looked at.
std::vector<CloseUpSolution> close_up_solutions(const std::vector<ReplayStep>& walkthrough) {
    static const std::regex spot(R"(Bg(\d+)/zoom(\d+))");
    std::vector<CloseUpSolution> found;
    std::optional<CloseUpSolution> open;
    for (const ReplayStep& step : walkthrough) {
        std::smatch m;
        if (step.kind == ReplayStep::Kind::Tap && std::regex_match(step.path, m, spot)) {
            open = CloseUpSolution{std::stoi(m[1]), std::stoi(m[2]), {}};
            continue;
        }
        if (!open)
            continue;
        open->steps.push_back(step);
        const bool uses_items =
            step.kind == ReplayStep::Kind::Drag && step.path.rfind("inventory/", 0) == 0;
        // A close-up left by its close button held a clue, not a puzzle.
        const bool only_looked =
            step.kind == ReplayStep::Kind::Tap && step.path == "zoom_container/zoom_close";
        if (uses_items || only_looked) {
            open.reset();
            continue;
        }
        if (step.kind == ReplayStep::Kind::Expect && !step.active &&
            step.path == "zoom_container/zoom" + std::to_string(open->zoom)) {
            for (auto it = found.begin(); it != found.end(); ++it)
                if (it->zoom == open->zoom) {
                    found.erase(it);
                    break;
                }
            found.push_back(*open);
            open.reset();
        }
    }
    return found;
}

class Soak {
  public:
    Soak(const SoakOptions& options, std::uint32_t seed, SoakReport& report)
        : options_(options), seed_(seed), random_(seed), report_(report) {}

    void play(const std::vector<CloseUpSolution>& solutions) {
        int left = options_.steps;
        while (left > 0 && report_.problems.size() < kProblemLimit) {
            launch();
            // A game played to its completion screen ends the launch early; its steps go to
            // the next one.
            const int budget = std::min(left, std::max(1, options_.steps_per_launch));
            int done = 0;
            for (; done < budget && !finished(); ++done)
                act();
            count_what_stays();
            left -= std::max(done, 1);
        }
        if (!finished())
            check_solutions(solutions);
        report_.game_seconds += harness_ ? harness_->game().time() : 0;
    }

  private:
    core::Registry& registry() { return core::Global::registry(harness_->game()); }
    [[nodiscard]] bool shown(const char* path) {
        const engine::Node* n = harness_->find(path);
        return n && n->active_in_hierarchy();
    }
    [[nodiscard]] bool finished() {
        return shown("GameComplete") || shown("AndroidComplete") ||
               harness_->app().quit_requested();
    }
    float uniform(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random_);
    }
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    void problem(const std::string& what) {
        if (report_.problems.size() < kProblemLimit)
            report_.problems.push_back("seed " + std::to_string(seed_) + ", step " +
                                       std::to_string(report_.steps) + " (" + last_action_ +
                                       "): " + what);
    }

    // A new start of the app on the same data folder, as after the player closed it.
    void launch() {
        if (harness_)
            report_.game_seconds += harness_->game().time();
        headless::Harness::Options options;
        options.data_folder = options_.data_folder;
        options.seed = seed_ + static_cast<std::uint32_t>(report_.launches);
        harness_ = std::make_unique<headless::Harness>(game::game_classes(), options);
        harness_->log().set_sink([this](const engine::LogLine& line) {
            // The check forces a clue the player may never have earned with the item that
            // shows it; that item's removal on solving then finds nothing to remove.
            const bool forced_clue =
                checking_ && line.text.rfind("inventry obj remove problem", 0) == 0;
            if (line.level == engine::LogLevel::Error && !forced_clue)
                problem("error logged: " + line.text);
        });
        ++report_.launches;
        last_action_ = "start";
        locked_since_ = 0;
        if (!harness_->load(options_.scene.empty() ? default_scene() : options_.scene)) {
            problem("the scene was refused");
            return;
        }
        harness_->set_after_frame([this] { watch(); });
        harness_->frames(2);
        if (shown("Title/Play_Page/Resume") && pick(4) != 0) {
            harness_->tap("Title/Play_Page/Resume");
        } else {
            harness_->tap("Title/Play_Page/Play");
            // The warning covers Play; its own new-game button goes on to the instructions.
            if (shown("Title/Play_Page/Alert")) {
                harness_->tap("Title/Play_Page/Alert/Ok");
                ++report_.new_games_over_progress;
            }
            harness_->tap("Title/inst/Start");
        }
        harness_->run(kWaitAfterOpening);
        // Play under a title screen left up would tap the title, not the game.
        if (shown("Title"))
            problem("the title screen stayed up after starting the game");
    }

    // After every frame: the input gate, the counts, and the log kept short.
    void watch() {
        engine::Game& game = harness_->game();
        const int tweens = game.tweens().active_count();
        const auto delayed = static_cast<int>(game.scheduled_count());
        report_.most_tweens = std::max(report_.most_tweens, tweens);
        report_.most_delayed_calls = std::max(report_.most_delayed_calls, delayed);
        if (tweens > kTweenCeiling && !tweens_flagged_) {
            tweens_flagged_ = true;
            problem(std::to_string(tweens) + " tweens in flight");
        }
        if (delayed > kDelayedCeiling && !delayed_flagged_) {
            delayed_flagged_ = true;
            problem(std::to_string(delayed) + " delayed calls in flight");
        }
        game.log().clear();
        watch_input_gate(game);
    }

    // Whatever a burst of play started has ended after some quiet; what is still in flight
    // then is kept for good, and must stay small whatever was played before.
    void count_what_stays() {
        last_action_ = "quiet";
        harness_->run(kQuietTime);
        engine::Game& game = harness_->game();
        const int tweens = game.tweens().active_count();
        const auto delayed = static_cast<int>(game.scheduled_count());
        report_.most_tweens_after_quiet = std::max(report_.most_tweens_after_quiet, tweens);
        if (tweens > kQuietTweenCeiling)
            problem(std::to_string(tweens) + " tweens still in flight after " +
                    std::to_string(int(kQuietTime)) + " s without input");
        if (delayed > kQuietDelayedCeiling)
            problem(std::to_string(delayed) + " delayed calls still pending after " +
                    std::to_string(int(kQuietTime)) + " s without input");
    }

    void watch_input_gate(engine::Game& game) {
        if (registry().mouse_enabled || finished()) {
            locked_since_ = game.time();
            return;
        }
        if (game.time() - locked_since_ <= kLockLimit)
            return;
        if (game.tweens().playing_count() == 0 && !animation_playing(*game.root())) {
            problem("input locked for " + std::to_string(kLockLimit) +
                    " s of game time with nothing animating");
            registry().mouse_enabled = true; // carry on, to find what else there is
        }
        locked_since_ = game.time();
    }

    void act() {
        ++report_.steps;
        answer_dialogs();
        const float r = uniform(0, 1);
        if (r < 0.45f)
            tap_something();
        else if (r < 0.62f)
            drag_something();
        else if (r < 0.72f)
            leave();
        else if (r < 0.80f)
            press_key();
        else
            wait();
        harness_->frames(1 + pick(12));
    }

    void answer_dialogs() {
        auto* dialogs =
            dynamic_cast<platform::ScriptedDialogs*>(harness_->game().services().dialogs.get());
        if (!dialogs || dialogs->open_count() == 0)
            return;
        // "No" far more often than "Yes": the exit dialog's Yes ends the launch.
        last_action_ = "answer a dialog";
        if (pick(10) == 0 || !dialogs->press("No"))
            dialogs->press(0);
    }

    std::vector<const engine::Node*> tappable() {
        std::vector<const engine::Node*> nodes;
        collect_tappable(*harness_->game().root(), nodes);
        return nodes;
    }

    const engine::Node& any_of(const std::vector<const engine::Node*>& nodes) {
        return *nodes[static_cast<std::size_t>(pick(static_cast<int>(nodes.size())))];
    }

    void tap_something() {
        const auto nodes = tappable();
        if (nodes.empty())
            return wait();
        const engine::Node& node = any_of(nodes);
        last_action_ = "tap " + node.path_below_root();
        harness_->tap_at(aim_at(node));
    }

    void drag_something() {
        const auto nodes = tappable();
        if (nodes.empty())
            return wait();
        std::vector<const engine::Node*> items;
        for (const engine::Node* n : nodes)
            if (n->path_below_root().rfind("inventory/Boxes/", 0) == 0)
                items.push_back(n);
        const engine::Node& from = any_of(!items.empty() && pick(2) == 0 ? items : nodes);
        const engine::Node& to = any_of(nodes);
        last_action_ = "drag " + from.path_below_root() + " to " + to.path_below_root();
        const engine::Vec2 a = aim_at(from);
        const engine::Vec2 b = aim_at(to);
        harness_->press_at(a);
        const int moves = 1 + pick(6);
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            harness_->move_at({engine::lerp(a.x, b.x, t), engine::lerp(a.y, b.y, t)});
        }
        harness_->release_at(b);
    }

    void leave() {
        for (const char* way : {"zoom_container/zoom_close", "inventory/left_arw",
                                "inventory/right_arw", "Menu/setting_btn"})
            if (shown(way) && pick(2) == 0) {
                last_action_ = std::string("tap ") + way;
                harness_->tap(way);
                return;
            }
        wait();
    }

    void press_key() {
        static constexpr engine::Key kKeys[] = {engine::Key::Left,  engine::Key::Right,
                                                engine::Key::Up,    engine::Key::Down,
                                                engine::Key::Enter, engine::Key::Space};
        const bool escape = pick(20) == 0;
        const engine::Key key = escape ? engine::Key::Escape : kKeys[pick(6)];
        // Half the presses are held a while: boards that move on a held key see it repeat.
        const int held_frames = pick(2) == 0 ? 0 : 1 + pick(180);
        last_action_ = "key " + std::to_string(static_cast<int>(key)) + " held " +
                       std::to_string(held_frames) + " frames";
        engine::Input& input = harness_->game().input();
        input.push_key_down(key);
        harness_->frames(1 + held_frames);
        input.push_key_up(key);
        harness_->frame();
    }

    void wait() {
        const float seconds = uniform(0.05f, 1.5f);
        last_action_ = "wait " + std::to_string(seconds);
        harness_->run(seconds);
    }

    // --- the end: every unsolved close-up still takes its known solution -----------------

    void check_solutions(const std::vector<CloseUpSolution>& solutions) {
        checking_ = true;
        for (const CloseUpSolution& solution : solutions) {
            if (registry().code_arr[static_cast<std::size_t>(solution.zoom)] || finished())
                continue;
            last_action_ = "solve zoom" + std::to_string(solution.zoom);
            if (!open_close_up(solution))
                continue;
            std::string error;
            if (!play_replay(*harness_, solution.steps, error))
                problem("the known solution no longer works: " + error);
            else if (!registry().code_arr[static_cast<std::size_t>(solution.zoom)])
                problem("the known solution left the close-up unsolved");
            else
                ++report_.solutions_checked;
            harness_->run(kSettleTime);
        }
    }

    // Back in the spot's room with nothing open and input free, then the spot's own opening.
    bool open_close_up(const CloseUpSolution& solution) {
        harness_->run(kSettleTime);
        core::Registry& r = registry();
        core::Global& global = *harness_->game().root()->get_component<core::Global>();
        if (r.menu_open && shown("Menu/setting_btn")) {
            harness_->tap("Menu/setting_btn");
            harness_->run(kSettleTime);
        }
        // An inner view over a close-up takes two closings, each after the button's gate.
        for (int i = 0; i < 2 && (r.inner_open || r.zoom); ++i)
            if (shown("zoom_container/zoom_close")) {
                harness_->tap("zoom_container/zoom_close");
                harness_->run(kSettleTime);
            }
        if (r.menu_open || r.inner_open || r.zoom || !r.mouse_enabled) {
            problem("the game cannot be brought back to a room (menu " +
                    std::to_string(r.menu_open) + ", inner view " + std::to_string(r.inner_open) +
                    ", close-up " + std::to_string(r.zoom) + ", input " +
                    std::to_string(r.mouse_enabled) + ")");
            return false;
        }
        global.hide("Bg" + std::to_string(r.current_bg));
        r.current_bg = solution.room;
        global.show("Bg" + std::to_string(solution.room));
        harness_->run(kWaitAfterOpening);
        // The clue is not the puzzle's state; random play need not have seen it.
        r.seen_arr[static_cast<std::size_t>(solution.zoom)] = true;
        forget_earned_lights(solution.zoom);
        const std::string spot_path =
            "Bg" + std::to_string(solution.room) + "/zoom" + std::to_string(solution.zoom);
        auto* spot = harness_->component<navigation::Zoom_Touch>(spot_path);
        if (!spot)
            return false;
        spot->on_pointer_click();
        harness_->run(kWaitAfterOpening);
        // A spot whose end conditions hold no longer opens; nothing is left to solve there.
        return shown(("zoom_container/zoom" + std::to_string(solution.zoom)).c_str());
    }

    // A switch lock keeps the lights it earned for the run, by design; its known solution
    // earns them all from the first.
    void forget_earned_lights(int zoom) {
        engine::Node* view = harness_->find("zoom_container/zoom" + std::to_string(zoom));
        auto* lock = view ? view->get_component<puzzles::click_lock_pz>() : nullptr;
        if (!lock)
            return;
        lock->solve_arr.fill(false);
        for (int i = 1; i <= lock->total_lights; ++i)
            if (engine::Node* light = view->child("light" + std::to_string(i)))
                light->set_active(false);
    }

    const SoakOptions& options_;
    std::uint32_t seed_;
    std::mt19937 random_;
    SoakReport& report_;
    std::unique_ptr<headless::Harness> harness_;
    float locked_since_ = 0;
    bool tweens_flagged_ = false;
    bool delayed_flagged_ = false;
    bool checking_ = false; // playing the known solutions at the end
    std::string last_action_;
};

} // namespace

std::string SoakReport::summary() const {
    std::string out =
        passed() ? "soak passed" : "soak FOUND " + std::to_string(problems.size()) + " problem(s)";
    out += ": " + std::to_string(rounds) + " seed(s), " + std::to_string(steps) + " steps, " +
           std::to_string(launches) + " launches (" + std::to_string(new_games_over_progress) +
           " new games over a game in progress), " + std::to_string(int(game_seconds)) +
           " s of game time; at most " + std::to_string(most_tweens) + " tweens and " +
           std::to_string(most_delayed_calls) + " delayed calls at once, " +
           std::to_string(most_tweens_after_quiet) + " tweens after quiet; " +
           std::to_string(solutions_checked) + " close-ups solved again at the end\n";
    for (const std::string& p : problems)
        out += "  " + p + "\n";
    return out;
}

SoakReport run_soak(const SoakOptions& options) {
    SoakReport report;
    std::string error;
    const std::filesystem::path replay = options.replay.empty()
                                             ? default_scene().parent_path() / "walkthrough.replay"
                                             : options.replay;
    const auto walkthrough = load_replay(replay, error);
    if (!walkthrough) {
        report.problems.push_back("the walkthrough cannot be read: " + error);
        return report;
    }
    const std::vector<CloseUpSolution> solutions = close_up_solutions(*walkthrough);
    const Clock::time_point end =
        Clock::now() + std::chrono::milliseconds(static_cast<long>(options.wall_seconds * 1000));
    std::uint32_t seed = options.seed;
    do {
        SoakOptions round = options;
        std::filesystem::remove_all(round.data_folder / ("seed" + std::to_string(seed)));
        round.data_folder = options.data_folder / ("seed" + std::to_string(seed));
        std::filesystem::create_directories(round.data_folder);
        Soak(round, seed++, report).play(solutions);
        ++report.rounds;
    } while (report.passed() && Clock::now() < end);
    return report;
}

int soak_command(const std::vector<std::string>& arguments, std::ostream& out,
                 std::ostream& errors) {
    SoakOptions options;
    options.wall_seconds = 60;
    options.seed = static_cast<std::uint32_t>(Clock::now().time_since_epoch().count());
    try {
        if (arguments.size() > 2)
            throw std::invalid_argument("too many arguments");
        if (!arguments.empty())
            options.wall_seconds = std::stof(arguments[0]);
        if (arguments.size() == 2)
            options.seed = static_cast<std::uint32_t>(std::stoul(arguments[1]));
    } catch (const std::exception&) {
        errors << "fernwick: use: soak [SECONDS] [SEED]\n";
        return 2;
    }
    options.data_folder =
        std::filesystem::temp_directory_path() / ("fernwick_soak_" + std::to_string(options.seed));
    out << "soak: seed " << options.seed << ", " << options.wall_seconds << " s\n";
    const SoakReport report = run_soak(options);
    std::filesystem::remove_all(options.data_folder);
    out << report.summary();
    return report.passed() ? 0 : 1;
}

} // namespace app
