/*
 * Turns a text matrix of folder rules into lookup tables, then reads source files line by line and
 * reports the includes those tables do not permit. The rules must be loaded through from_text
 * before a check, since a folder counts as known only once it has a rule line of its own.
 * check_tree hands each file to check_file, which finds the file's folder, then tests quoted
 * includes against the folder rules and angle-bracket ones against the header prefixes. Folder
 * permissions chain from rule to rule; header permissions do not.
 */
#include "LayerCheck.hpp"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace layers {

namespace {

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool is_source(const std::filesystem::path& path) {
    return path.extension() == ".hpp" || path.extension() == ".cpp";
}

} // namespace

LayerCheck LayerCheck::from_text(std::string_view matrix) {
    LayerCheck check;
    std::istringstream in{std::string(matrix)};
    int line_number = 0;
    for (std::string line; std::getline(in, line);) {
        ++line_number;
        line = line.substr(0, line.find('#'));
        if (words(line).empty())
            continue;
        const auto arrow = line.find("->");
        const std::vector<std::string> from = words(line.substr(0, arrow));
        // Must come before the targets are cut out below: with no arrow, npos + 2 wraps round to 1
        // and the line's own text would be read as targets.
        if (arrow == std::string::npos || from.size() != 1)
            throw std::runtime_error("layer matrix line " + std::to_string(line_number) +
                                     ": expected \"FOLDER -> FOLDERS\"");
        check.add_rule(from.front(), words(line.substr(arrow + 2)), line_number);
    }
    return check;
}

void LayerCheck::add_rule(const std::string& from, const std::vector<std::string>& to, int line) {
    if (from.front() == '<') {
        system_headers_.emplace_back(from, std::set<std::string>(to.begin(), to.end()));
        return;
    }
    // Enters the folder even when nothing follows the arrow, so "core ->" makes core known to
    // folder_of. A second line for the same folder adds to its set.
    auto& allowed = direct_[from];
    for (const std::string& folder : to) {
        if (folder == "*")
            includes_everything_.insert(from);
        else if (folder.front() == '<')
            throw std::runtime_error("layer matrix line " + std::to_string(line) +
                                     ": a system header cannot be a folder's target");
        else
            allowed.insert(folder);
    }
}

// Walks the rules depth first, so permission is transitive: with "a -> b" and "b -> c", a may
// include c. A folder may include itself, as `from` is the first one compared with `to`. Reaching
// a "*" folder allows everything, even when it is reached through others.
bool LayerCheck::may_include(const std::string& from, const std::string& to) const {
    std::set<std::string> seen;
    std::vector<std::string> open{from};
    while (!open.empty()) {
        const std::string folder = open.back();
        open.pop_back();
        if (folder == to || includes_everything_.count(folder))
            return true;
        // Rules may form a cycle: without this, "a -> b" and "b -> a" would keep the walk going
        // for ever when `to` is neither.
        if (!seen.insert(folder).second)
            continue;
        if (auto it = direct_.find(folder); it != direct_.end())
            open.insert(open.end(), it->second.begin(), it->second.end());
    }
    return false;
}

// Each rule whose prefix starts the header must list `from` itself; reaching a listed folder
// through the folder rules is not enough. A header that matches no prefix is open to all.
bool LayerCheck::may_include_system(const std::string& from, std::string_view header) const {
    for (const auto& [prefix, folders] : system_headers_)
        if (header.substr(0, prefix.size()) == prefix && !folders.count(from))
            return false;
    return true;
}

std::string LayerCheck::folder_of(const std::filesystem::path& path) const {
    std::string best;
    const std::string text = path.generic_string();
    for (const auto& [folder, allowed] : direct_)
        if (text.compare(0, folder.size() + 1, folder + "/") == 0 && folder.size() > best.size())
            best = folder;
    return best;
}

std::string LayerCheck::allowed_list(const std::string& from) const {
    std::string out;
    // Asks may_include, so folders reached through others are listed too.
    for (const auto& [folder, allowed] : direct_)
        if (folder != from && may_include(from, folder))
            out += (out.empty() ? "" : ", ") + folder;
    return out.empty() ? "nothing of ours" : "only " + out;
}

std::vector<Violation> LayerCheck::check_file(const std::filesystem::path& file,
                                              std::string_view text) const {
    static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const std::string from = folder_of(file);
    const std::string name = file.generic_string();
    // One violation without a line number stands for the whole file, since no rule applies to its
    // includes.
    if (from.empty())
        return {{name, "lies in no folder of the layer matrix"}};

    std::vector<Violation> out;
    std::istringstream in{std::string(text)};
    int line_number = 0;
    for (std::string line; std::getline(in, line);) {
        ++line_number;
        std::smatch include;
        if (!std::regex_search(line, include, include_line))
            continue;
        const std::string target = include[2];
        const std::string where = name + ":" + std::to_string(line_number);
        if (include[1] == "<") {
            // The pattern captures the target without its bracket, while the stored prefixes begin
            // with one.
            if (!may_include_system(from, "<" + target))
                out.push_back({where, from + " includes <" + target +
                                          ">, a header only a backend may include"});
            continue;
        }
        if (target.find('/') == std::string::npos)
            continue; // beside the including file
        const std::string to = folder_of(target);
        if (to.empty())
            out.push_back({where, from + " includes " + target +
                                      ", which lies in no folder of the layer matrix"});
        else if (!may_include(from, to))
            out.push_back({where, from + " includes " + target + "; " + from + " may include " +
                                      allowed_list(from)});
    }
    return out;
}

std::vector<Violation> LayerCheck::check_tree(const std::filesystem::path& source_root) const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source_root))
        if (entry.is_regular_file() && is_source(entry.path()))
            files.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the report stable between runs.
    std::sort(files.begin(), files.end());

    std::vector<Violation> out;
    for (const auto& path : files) {
        // Matrix folders are matched from the start of the path, so the root has to be stripped
        // first.
        const auto found = check_file(path.lexically_relative(source_root), read_file(path));
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

} // namespace layers
