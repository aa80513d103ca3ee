#pragma once

#include "engine/scene/SceneProblem.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

// Where a value sits in a scene file. The field name is spelled out only when a problem is
// reported, so reading a correct scene builds no strings for it.
struct SceneWhere {
    std::string_view node_path;
    std::string_view object; // "sprite", "Door_script", "animation.clips[0]"; empty: the node
    std::string_view key;
    std::ptrdiff_t index = -1; // an element of a list; -1 for the whole value

    // "sprite.color", "Door_script.targets[2]", "position".
    [[nodiscard]] std::string field() const;
    [[nodiscard]] SceneWhere element(std::size_t i) const {
        SceneWhere w = *this;
        w.index = static_cast<std::ptrdiff_t>(i);
        return w;
    }
};

// The end of a message about an unknown name: `did you mean "position"?` when one of `known`
// is a slip of the keyboard away from `written`, else `intro` and the whole list.
[[nodiscard]] std::string spelling_hint(std::string_view written,
                                        const std::vector<std::string_view>& known,
                                        std::string_view intro);

// Collects the problems of one scene file in the order they are found. A problem reported
// twice (every node of a repeat shares its template's faults) is kept once.
class SceneReport {
  public:
    explicit SceneReport(std::string file) : file_(std::move(file)) {}

    void error(const SceneWhere& where, std::string message);
    void warning(const SceneWhere& where, std::string message);
    // A problem of the file as a whole: unreadable, malformed.
    void file_error(std::string message);

    [[nodiscard]] bool has_errors() const { return has_errors_; }
    [[nodiscard]] std::vector<SceneProblem> take_problems() { return std::move(problems_); }

  private:
    void add(SceneProblem problem);

    std::string file_;
    std::vector<SceneProblem> problems_;
    std::unordered_set<std::string> seen_;
    bool has_errors_ = false;
};

} // namespace engine
