/*
 * Builds the texts of scene problems and gathers them in one list. The parts of a SceneWhere are
 * joined into a field name when error or warning is called, and the finished problem goes through
 * add, which drops repeats and keeps the error flag. spelling_hint works apart from the report and
 * ends a message about an unknown name by measuring it against the known ones.
 */
#include "engine/scene/SceneReport.hpp"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Edits (insert, delete, replace) from one name to the other, ignoring case.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    // One row of the edit table is enough: before round i, row[j] is the cost of turning the first
    // i - 1 characters of a into the first j of b.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t replace = diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, replace});
            // Keeps the value just overwritten, which the next column needs for its replace cost.
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::string spelling_hint(std::string_view written, const std::vector<std::string_view>& known,
                          std::string_view intro) {
    // Names under five characters may be one edit off, longer ones two: "colr" is 1 from "color"
    // and gets the hint. Starting best one past the limit shuts out anything further, and on a tie
    // the earlier known name wins.
    const std::size_t allowed = written.size() >= 5 ? 2 : 1;
    std::string_view closest;
    std::size_t best = allowed + 1;
    for (std::string_view name : known) {
        const std::size_t d = edit_distance(written, name);
        if (d < best) {
            best = d;
            closest = name;
        }
    }
    if (best <= allowed)
        return "did you mean \"" + std::string(closest) + "\"?";
    std::string list(intro);
    for (std::size_t i = 0; i < known.size(); ++i)
        list += (i ? ", " : "") + std::string(known[i]);
    return list;
}

std::string SceneWhere::field() const {
    std::string out(object);
    if (!object.empty() && !key.empty())
        out += '.';
    out += key;
    if (index >= 0)
        out += "[" + std::to_string(index) + "]";
    return out;
}

void SceneReport::error(const SceneWhere& where, std::string message) {
    add({file_, std::string(where.node_path), where.field(), std::move(message),
         SceneProblemSeverity::Error});
}

void SceneReport::warning(const SceneWhere& where, std::string message) {
    add({file_, std::string(where.node_path), where.field(), std::move(message),
         SceneProblemSeverity::Warning});
}

void SceneReport::file_error(std::string message) {
    add({file_, {}, {}, std::move(message), SceneProblemSeverity::Error});
}

void SceneReport::add(SceneProblem problem) {
    // Two problems are the same when their to_string texts match.
    if (!seen_.insert(to_string(problem)).second)
        return;
    has_errors_ = has_errors_ || problem.severity == SceneProblemSeverity::Error;
    problems_.push_back(std::move(problem));
}

} // namespace engine
