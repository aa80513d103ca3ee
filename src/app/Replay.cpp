/*
 * Turns replay text into a list of steps and plays them on a headless game. Reading a file ends in
 * the same parser as reading a text: each line is cut into words, and one ReplayStep is filled
 * from them. The first line that does not parse ends the reading, so a replay is played whole or
 * not begun. Playing alternates between a ReplayRun, which decides what begins, and the harness,
 * which gives the input and runs the frame. Node paths are not looked up while parsing; a wrong
 * one shows only when its step is played.
 */
#include "app/Replay.hpp"

#include "app/Printable.hpp"
#include "app/ReplayRun.hpp"
#include "backends/headless/Harness.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace app {

namespace {

// Names are compared exactly with lowered input, so an entry must be in lower case. The key list
// in read_step's message is written by hand and has to follow a change here.
constexpr std::array<std::pair<std::string_view, engine::Key>, 10> kKeyNames{{
    {"left", engine::Key::Left},
    {"right", engine::Key::Right},
    {"up", engine::Key::Up},
    {"down", engine::Key::Down},
    {"escape", engine::Key::Escape},
    {"enter", engine::Key::Enter},
    {"space", engine::Key::Space},
    {"tab", engine::Key::Tab},
    {"shift", engine::Key::Shift},
    {"h", engine::Key::H},
}};

std::vector<std::string> words_of(std::string_view line) {
    // Without a # the position is npos and substr keeps the whole line. A # cuts even inside a
    // word: "tap a#b" reads as "tap a".
    const std::size_t hash = line.find('#');
    std::istringstream in(std::string(line.substr(0, hash)));
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Only A to Z change; other bytes, such as those of UTF-8 letters, pass through whatever the
// locale.
std::string lower_case(const std::string& text) {
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

// `name` in lower case.
std::optional<engine::Key> key_named(const std::string& name) {
    for (const auto& [text, key] : kKeyNames)
        if (text == name)
            return key;
    return std::nullopt;
}

// The word in double quotes, escaped and cut as messages show outside input. Built by
// appending, since GCC 12 warns wrongly about a literal joined to a temporary string.
std::string in_quotes(std::string_view word) {
    std::string out(1, '"');
    out += printable(word);
    out += '"';
    return out;
}

// A day: any longer wait in a replay is a slip of the keyboard, and frame counts stay small.
constexpr float kLongestWait = 24 * 60 * 60;

std::optional<float> seconds_from(const std::string& text) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The number must fill the whole word, so "2s" is refused. strtof also accepts "inf" and "nan"
    // and turns "1e99" into infinity; isfinite refuses those.
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// Fills `step` from the words of one line; the reason in `why` when they do not make a step.
bool read_step(const std::vector<std::string>& w, ReplayStep& step, std::string& why) {
    // Needs at least one word, which parse_replay ensures by skipping empty lines first.
    const std::string& verb = w[0];
    // `n` counts the words after the verb: "expect" asks for 2, so the line must hold 3.
    const auto arity = [&](std::size_t n, const char* form) {
        if (w.size() == n + 1)
            return true;
        why = in_quotes(verb) + " takes " + form;
        return false;
    };
    if (verb == "tap") {
        step.kind = ReplayStep::Kind::Tap;
        if (!arity(1, "one node path"))
            return false;
        step.path = w[1];
    } else if (verb == "drag") {
        step.kind = ReplayStep::Kind::Drag;
        if (w.size() < 3) {
            why = "\"drag\" takes two node paths"; // or more, for a drawn path
            return false;
        }
        step.path = w[1];
        // "drag a b c d" gives via b and c, and target d. With two paths the range is empty, which
        // ReplayRun takes as a plain drag.
        step.via.assign(w.begin() + 2, w.end() - 1);
        step.target = w.back();
    } else if (verb == "key") {
        step.kind = ReplayStep::Kind::Key;
        if (!arity(1, "one key name"))
            return false;
        std::string name = lower_case(w[1]);
        constexpr std::string_view shift_prefix = "shift+";
        // rfind from position 0 can match only at the start. "Shift+Tab" is lowered, loses the six
        // characters of the prefix and is looked up as "tab"; a bare "shift" has no plus and stays
        // the key itself.
        step.shifted = name.rfind(shift_prefix, 0) == 0;
        if (step.shifted)
            name.erase(0, shift_prefix.size());
        const auto key = key_named(name);
        if (!key) {
            why = std::string("unknown key ") + in_quotes(w[1]) +
                  " (left, right, up, down, escape, enter, space, tab, shift, h, shift+tab)";
            return false;
        }
        step.key = *key;
    } else if (verb == "focus") {
        step.kind = ReplayStep::Kind::Focus;
        if (!arity(1, "one node path"))
            return false;
        step.path = w[1];
    } else if (verb == "wait") {
        step.kind = ReplayStep::Kind::Wait;
        if (!arity(1, "a number of seconds"))
            return false;
        const auto seconds = seconds_from(w[1]);
        if (!seconds) {
            why = in_quotes(w[1]) + " is not a number of seconds";
            return false;
        }
        // Exactly a day still passes: 86400 seconds, about 5.2 million frames at 60 a second,
        // which an int holds easily.
        if (*seconds > kLongestWait) {
            why = "\"wait\" takes at most " + std::to_string(static_cast<int>(kLongestWait)) +
                  " seconds, not " + printable(w[1]);
            return false;
        }
        step.seconds = *seconds;
    } else if (verb == "expect") {
        step.kind = ReplayStep::Kind::Expect;
        if (!arity(2, "a node path and active or inactive"))
            return false;
        step.path = w[1];
        // Compared as written, so unlike a key name "Active" is refused.
        if (w[2] != "active" && w[2] != "inactive") {
            why = std::string("expect needs active or inactive, not ") + in_quotes(w[2]);
            return false;
        }
        step.active = w[2] == "active";
    } else if (verb == "solve") {
        step.kind = ReplayStep::Kind::Solve;
        if (!arity(1, "one node path"))
            return false;
        step.path = w[1];
    } else {
        why = std::string("unknown step ") + in_quotes(verb) +
              " (tap, drag, key, focus, wait, expect, solve)";
        return false;
    }
    return true;
}

std::string at_line(int line, const std::string& why) {
    return "line " + std::to_string(line) + ": " + why;
}

} // namespace

std::optional<std::vector<ReplayStep>> parse_replay(std::string_view text, std::string& error) {
    // Editors on some systems start UTF-8 files with a byte-order mark.
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    // Left in place, the mark would stick to the first word and make its verb unknown. A text
    // shorter than the mark simply compares unequal.
    if (text.substr(0, byte_order_mark.size()) == byte_order_mark)
        text.remove_prefix(byte_order_mark.size());
    std::vector<ReplayStep> steps;
    int number = 0;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so the number in a message is the
        // one an editor shows.
        ++number;
        // Splitting on whitespace also drops the carriage return that getline leaves on lines
        // ending in CR LF.
        const auto words = words_of(line);
        if (words.empty())
            continue;
        ReplayStep step;
        step.line = number;
        std::string why;
        if (!read_step(words, step, why)) {
            error = at_line(number, why);
            return std::nullopt;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

std::optional<std::vector<ReplayStep>> load_replay(const std::filesystem::path& file,
                                                   std::string& error) {
    // Checked before opening: a folder reads as an empty replay, a pipe would never end.
    std::error_code ec;
    // With `ec` passed, a failed query answers false instead of throwing, and so ends in one of
    // the two messages below.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = std::filesystem::exists(file, ec)
                    ? "the replay " + printable(file.string(), 200) + " is not a file"
                    : "cannot read the replay " + printable(file.string(), 200);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the replay " + printable(file.string(), 200);
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which parses to a list without steps and is no error.
    text << in.rdbuf();
    // On failure `error` holds "line N: why"; the file's name is then put in front of it.
    auto steps = parse_replay(text.str(), error);
    if (!steps)
        error = file.string() + ": " + error;
    return steps;
}

bool play_replay(headless::Harness& harness, const std::vector<ReplayStep>& steps,
                 std::string& error) {
    ReplayRun replay(steps);
    for (;;) {
        // The order within a round matters: progress queues gestures and sets waits, the player
        // then gives its input, and only then does the frame run and get counted. A wait of 0.1 s
        // thus lets 6 frames run before the next step begins. The state is read straight after
        // progress, since that call can pass or fail the replay, and no further frame is then run.
        replay.progress(harness.game(), harness.player());
        if (replay.state() != ReplayRun::State::Playing)
            break;
        std::string why;
        if (!harness.player().give_input(why)) {
            // Recorded through the run, so the message carries the line of the step last begun.
            replay.fail(why);
            break;
        }
        harness.frame();
        replay.frame_ran();
    }
    if (replay.state() == ReplayRun::State::Failed)
        error = replay.error();
    return replay.state() == ReplayRun::State::Passed;
}

} // namespace app
