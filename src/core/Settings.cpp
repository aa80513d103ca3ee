/*
 * Loads the text settings from a JSON file and expands sample addresses. A table pairs each JSON
 * key with a pointer to a Settings member, so the reader handles every key with the same code. The
 * values go into a local copy that is returned only if the file added no problem; otherwise a
 * default object is returned.
 */
#include "core/Settings.hpp"

#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace core {

namespace {

using Member = std::string Settings::*;

// A key missing from this table is reported as unknown, so a new setting needs a row here as well
// as its member.
const std::vector<std::pair<const char*, Member>>& members() {
    static const std::vector<std::pair<const char*, Member>> table{
        {"sample_feeds", &Settings::sample_feeds},
        {"spreadsheet_host", &Settings::spreadsheet_host},
        {"popup_spreadsheet_id", &Settings::popup_spreadsheet_id},
        {"own_ads_spreadsheet_id", &Settings::own_ads_spreadsheet_id},
        {"spreadsheet_api_key", &Settings::spreadsheet_api_key},
        {"distributor_files", &Settings::distributor_files},
        {"maker_files", &Settings::maker_files},
        {"completion_list", &Settings::completion_list},
        {"store_page", &Settings::store_page},
        {"maker_portal_domain", &Settings::maker_portal_domain},
        {"secondary_network_keyword", &Settings::secondary_network_keyword},
    };
    return table;
}

Member member_named(const std::string& key) {
    for (const auto& [name, member] : members())
        if (key == name)
            return member;
    return nullptr;
}

} // namespace

Settings Settings::read(const std::filesystem::path& file, std::vector<std::string>& problems) {
    const std::string where = file.string() + ": ";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back(where + "cannot be read; the default settings are used");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last two arguments turn exceptions off and let the file hold comments; a syntax error
    // then yields a discarded value.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (json.is_discarded() || !json.is_object()) {
        problems.push_back(where + "is not a JSON object; the default settings are used");
        return {};
    }
    Settings settings;
    // The caller's list may already hold entries, so only growth past this size counts as a
    // failure.
    const std::size_t before = problems.size();
    for (const auto& [key, value] : json.items()) {
        const Member member = member_named(key);
        if (!member)
            problems.push_back(where + key + ": no such setting");
        else if (!value.is_string())
            problems.push_back(where + key + ": must be a text");
        else
            settings.*member = value.get<std::string>();
    }
    if (problems.size() != before) {
        problems.back() += "; the default settings are used";
        return {};
    }
    return settings;
}

// With "${samples}/sheets" the ten marker characters are cut and the base is put before "/sheets".
// A marker further inside the address is left alone.
std::string Settings::resolve(const std::string& address, const std::string& samples_base) {
    const std::string marker = kSamples;
    if (address.compare(0, marker.size(), marker) != 0)
        return address;
    return samples_base + address.substr(marker.size());
}

} // namespace core
