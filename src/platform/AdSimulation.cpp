/*
 * Turns a JSON settings file into the behaviour of the two simulated ad networks.
 * read_ad_simulation loads the text and passes it to parse_ad_simulation, where a Reader checks
 * each setting and collects the problems. Values are gathered in a separate copy that reaches the
 * result only if no problem was found.
 */
#include "platform/AdSimulation.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

using json = nlohmann::json;

// Keeps a reference to the caller's problem list, which therefore has to outlive it.
class Reader {
  public:
    Reader(std::string name, std::vector<std::string>& problems)
        : name_(std::move(name)), problems_(problems) {}

    // An absent key leaves the defaults in place. A bad setting is reported and the loop goes on,
    // so a single run shows all of them.
    void network(const json& root, const char* key, AdNetworkBehaviour& out) {
        const auto it = root.find(key);
        if (it == root.end())
            return;
        if (!it->is_object()) {
            problem(key, "must be an object of settings");
            return;
        }
        for (const auto& [member, value] : it->items()) {
            const std::string at = std::string(key) + "." + member;
            if (member == "fill")
                number(at, value, 0, 1, out.fill);
            else if (member == "load_seconds")
                number(at, value, 0, 3600, out.load_seconds);
            else if (member == "show_seconds")
                number(at, value, 0, 3600, out.show_seconds);
            else if (member == "show_fails")
                flag(at, value, out.show_fails);
            else if (member == "watch")
                watch(at, value, out.watch);
            else
                problem(at, "is not a setting (fill, load_seconds, show_fails, watch, "
                            "show_seconds)");
        }
    }

    void problem(const std::string& key, const std::string& message) {
        problems_.push_back(name_ + ": " + key + ": " + message);
    }

  private:
    void number(const std::string& at, const json& value, double low, double high, double& out) {
        // The type is tested first because get<double>() throws on a value that is not a number.
        // Both bounds are allowed.
        if (!value.is_number() || value.get<double>() < low || value.get<double>() > high) {
            std::ostringstream range;
            range << "must be a number from " << low << " to " << high;
            problem(at, range.str());
            return;
        }
        out = value.get<double>();
    }
    void flag(const std::string& at, const json& value, bool& out) {
        if (!value.is_boolean()) {
            problem(at, "must be true or false");
            return;
        }
        out = value.get<bool>();
    }
    void watch(const std::string& at, const json& value, AdNetworkBehaviour::Watch& out) {
        // A value that is not a string simply compares unequal and ends in the error branch.
        if (value == "complete")
            out = AdNetworkBehaviour::Watch::Complete;
        else if (value == "close_early")
            out = AdNetworkBehaviour::Watch::CloseEarly;
        else
            problem(at, "must be \"complete\" or \"close_early\"");
    }

    std::string name_;
    std::vector<std::string>& problems_;
};

} // namespace

AdSimulationFile parse_ad_simulation(std::string_view text, const std::string& name) {
    AdSimulationFile file;
    Reader reader(name, file.problems);
    // The arguments mean no callback, no exceptions and comments allowed; bad syntax comes back as
    // a discarded value.
    const json root = json::parse(text, nullptr, false, true);
    if (root.is_discarded()) {
        reader.problem("(file)", "is not valid JSON");
        return file;
    }
    if (!root.is_object()) {
        reader.problem("(file)", "must be an object with \"primary\" and \"secondary\"");
        return file;
    }
    AdSimulation read;
    // Unknown names are reported too, so a misspelt "primry" refuses the file instead of quietly
    // leaving that network on its defaults.
    for (const auto& [member, value] : root.items())
        if (member != "primary" && member != "secondary")
            reader.problem(member, "is not a network (primary, secondary)");
    reader.network(root, "primary", read.primary);
    reader.network(root, "secondary", read.secondary);
    if (file.problems.empty())
        file.simulation = read;
    return file;
}

AdSimulationFile read_ad_simulation(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload returns false instead of throwing, so a path that cannot be examined
    // also counts as not found.
    if (!std::filesystem::exists(path, error)) {
        AdSimulationFile file;
        file.found = false;
        return file;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // found stays true: a file that exists but cannot be opened is a problem, unlike an absent
        // one.
        AdSimulationFile file;
        file.problems.push_back(path.string() + ": (file): cannot be read");
        return file;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse_ad_simulation(text.str(), path.string());
}

} // namespace platform
