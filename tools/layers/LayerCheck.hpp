#pragma once

// Checks the include edges of a source tree against a layer matrix (matrix.txt beside this
// file describes the form). A file belongs to the longest matrix folder its path starts
// with ("puzzles/frame/Pieces.cpp" to "puzzles", "backends/desktop/Window.cpp" to
// "backends/desktop"); an include names its target by the same rule, and an include without
// a folder ("Node.hpp") stays in the including file's folder.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace layers {

struct Violation {
    std::string where; // "core/Global.cpp:3", relative to the source root
    std::string message;
};

class LayerCheck {
  public:
    // Reads a matrix; throws std::runtime_error naming the line of a malformed one.
    [[nodiscard]] static LayerCheck from_text(std::string_view matrix);

    // Every include in the .hpp and .cpp files below `source_root` that the matrix does not
    // allow, and every file in no folder of the matrix, sorted by file and line. Empty when
    // the tree keeps to the layers.
    [[nodiscard]] std::vector<Violation> check_tree(const std::filesystem::path& source_root) const;
    // The same for one file's text, at `file` relative to the source root.
    [[nodiscard]] std::vector<Violation> check_file(const std::filesystem::path& file,
                                                    std::string_view text) const;

    // True when a file of folder `from` may include one of folder `to`.
    [[nodiscard]] bool may_include(const std::string& from, const std::string& to) const;

  private:
    void add_rule(const std::string& from, const std::vector<std::string>& to, int line);
    // The longest matrix folder that `path` lies in, or "" when none.
    [[nodiscard]] std::string folder_of(const std::filesystem::path& path) const;
    [[nodiscard]] std::string allowed_list(const std::string& from) const;
    [[nodiscard]] bool may_include_system(const std::string& from, std::string_view header) const;

    std::map<std::string, std::set<std::string>> direct_; // every folder, with what it names
    std::set<std::string> includes_everything_;
    std::vector<std::pair<std::string, std::set<std::string>>> system_headers_;
};

} // namespace layers
