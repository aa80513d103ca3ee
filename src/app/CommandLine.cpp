/*
 * Turns the argument list into a CommandLine, or into a message about the first problem found. The
 * first argument alone decides between help, a tool command and a plain run. `solve` has a parser
 * of its own, while a run passes its arguments one by one to parse_run_option, which fills
 * RunOptions. Paths are stored as written; nothing here looks at the disk.
 */
#include "app/CommandLine.hpp"

#include "app/Printable.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace app {

namespace {

// Succeeds only when from_chars reads the whole text: "12x", " 12", "+12" and "" are refused, as
// is a number too large for Int. `out` may have changed even on failure ("12x" leaves 12 in it),
// so a caller must then drop it.
template <class Int> bool parse_int(const std::string& text, Int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// An option added here also needs its own branch in parse_run_option, whose last branch takes
// whatever is left over. That is --screenshot only as long as the two agree.
constexpr std::array<std::string_view, 10> kValueOptions = {
    "--scene",  "--data-dir",   "--platform", "--frames", "--seed",
    "--replay", "--screenshot", "--log",      "--ad-sim", "--settings"};

bool takes_value(const std::string& a) {
    return std::find(kValueOptions.begin(), kValueOptions.end(), a) != kValueOptions.end();
}

std::optional<engine::LogLevel> parse_log_level(const std::string& name) {
    for (const auto level :
         {engine::LogLevel::Info, engine::LogLevel::Warning, engine::LogLevel::Error})
        if (engine::to_string(level) == name)
            return level;
    return std::nullopt;
}

// Reads the option at `i` and, if it takes a value, moves `i` onto that value, so that the
// caller's own increment lands on the next option. An option given twice keeps its last value.
bool parse_run_option(const std::vector<std::string>& args, std::size_t& i, RunOptions& run,
                      std::string& error) {
    const std::string& a = args[i];
    if (a == "--headless") {
        run.headless = true;
        return true;
    }
    if (a == "--watch") {
        run.watch = true;
        return true;
    }
    if (!takes_value(a)) {
        error = "unknown argument " + printable(a);
        return false;
    }
    if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
    }
    // The next argument is the value whatever it looks like: `--scene --watch` names a scene file
    // called --watch.
    const std::string& v = args[++i];
    // RunOptions marks a path as not given by leaving it empty, so an empty value would pass for a
    // missing option.
    if (v.empty()) {
        error = a + " needs a value, not an empty one";
        return false;
    }
    if (a == "--scene")
        run.scene = v;
    else if (a == "--data-dir")
        run.data_folder = v;
    else if (a == "--platform") {
        const auto kind = platform::parse_platform_kind(v);
        if (!kind) {
            error = "--platform must be android, web, ios or desktop, not " + printable(v);
            return false;
        }
        run.platform = *kind;
    } else if (a == "--frames") {
        // Negative counts are refused because -1 in RunOptions means that no --frames was given; 0
        // is a valid count.
        if (!parse_int(v, run.frames) || run.frames < 0) {
            error = "--frames needs a whole number of frames, not " + printable(v);
            return false;
        }
    } else if (a == "--seed") {
        // The field is an unsigned 32-bit number, so both -1 and 4294967296 are refused.
        if (!parse_int(v, run.seed)) {
            error = "--seed needs a whole number, not " + printable(v);
            return false;
        }
    } else if (a == "--replay") {
        run.replay = v;
    } else if (a == "--log") {
        run.log_level = parse_log_level(v);
        if (!run.log_level) {
            error = "--log must be info, warning or error, not " + printable(v);
            return false;
        }
    } else if (a == "--settings") {
        run.settings = v;
    } else if (a == "--ad-sim") {
        run.ad_sim = v;
    } else {
        run.screenshot = v;
    }
    return true;
}

// Starts at index 1, since args[0] is the word `solve`. A --save or --replay in last place fails
// its size test and falls through to the usage message, as do an unknown option and a second file.
std::optional<CommandLine> parse_solve(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    cl.command = Command::Solve;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--required") {
            cl.solve_required = true;
        } else if (args[i] == "--save" && i + 1 < args.size()) {
            cl.solve_save = args[++i];
        } else if (args[i] == "--replay" && i + 1 < args.size()) {
            cl.solve_replay = args[++i];
        } else if (args[i].rfind("--", 0) != 0 && cl.arguments.empty()) {
            cl.arguments.push_back(args[i]);
        } else {
            error = "use: solve FILE [--save SAVE] [--required] [--replay OUT]";
            return std::nullopt;
        }
    }
    if (cl.arguments.empty()) {
        error = "solve needs a scene file";
        return std::nullopt;
    }
    return cl;
}

} // namespace

// A command word counts only in first place: `--watch lint` is read as a run and fails with lint
// as an unknown argument. `error` is written only on failure.
std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine cl;
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        cl.command = Command::Help;
        return cl;
    }
    if (!args.empty() && args[0] == "lint") {
        cl.command = Command::Lint;
        cl.arguments.assign(args.begin() + 1, args.end());
        if (cl.arguments.empty()) {
            error = "lint needs at least one scene file";
            return std::nullopt;
        }
        return cl;
    }
    if (!args.empty() && args[0] == "soak") {
        cl.command = Command::Soak;
        // Seconds and seed are passed on unread, and since both are optional an empty list is
        // fine.
        cl.arguments.assign(args.begin() + 1, args.end());
        return cl;
    }
    if (!args.empty() && args[0] == "solve")
        return parse_solve(args, error);
    if (!args.empty() && args[0] == "save") {
        // The sizes include the word `save` itself, so dump takes exactly one path and write
        // exactly two.
        if (args.size() == 3 && args[1] == "dump") {
            cl.command = Command::SaveDump;
            cl.arguments = {args[2]};
            return cl;
        }
        if (args.size() == 4 && args[1] == "write") {
            cl.command = Command::SaveWrite;
            cl.arguments = {args[2], args[3]};
            return cl;
        }
        error = "use: save dump FILE | save write JSON OUT";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!parse_run_option(args, i, cl.run, error))
            return std::nullopt;
    // Tested after the loop, so the two options clash in whichever order they come.
    if (cl.run.headless && !cl.run.screenshot.empty()) {
        error = "--screenshot captures the window: leave out --headless";
        return std::nullopt;
    }
    return cl;
}

const char* usage() {
    return "usage:\n"
           "  fernwick [--headless] [--watch] [--scene FILE] [--data-dir DIR]\n"
           "           [--platform android|web|ios|desktop] [--frames N] [--seed N]\n"
           "           [--replay FILE] [--screenshot FILE] [--log info|warning|error]\n"
           "           [--ad-sim FILE]\n"
           "           [--settings FILE]\n"
           "  fernwick lint FILE...\n"
           "  fernwick solve FILE [--save SAVE] [--required] [--replay OUT]\n"
           "  fernwick save dump FILE\n"
           "  fernwick save write JSON OUT\n"
           "  fernwick soak [SECONDS] [SEED]   random play over the shipped scene\n"
           "--watch reloads the scene file once a second when it changes, keeping the\n"
           "player's progress and the room on screen; a scene with errors is refused.\n"
           "A replay without --data-dir plays in a new empty folder, never in the player's,\n"
           "removed when it ends. A second game on a data folder in use ends with status 3.\n"
           "The window shows warnings and errors of the log, a headless run every line.\n"
           "--ad-sim FILE: how the simulated ad networks of android and ios behave, as JSON:\n"
           "  {\"primary\": {\"fill\": 1, \"load_seconds\": 1, \"show_fails\": false,\n"
           "               \"watch\": \"complete\" or \"close_early\", \"show_seconds\": 5},\n"
           "   \"secondary\": {...the same keys}}   (the values shown are the defaults)\n";
}

} // namespace app
