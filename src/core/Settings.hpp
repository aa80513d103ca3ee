#pragma once

// Where the game reaches the world outside: the feed addresses, the spreadsheet service's key,
// this game's own store page, the maker's portal domain and the word naming the secondary
// video-ad network. One JSON file of the game holds them (games/fernwick/settings.json; the
// command line may name another); the defaults below are that file's values, but for the key.
//
// An address may start with "${samples}": the loopback address of the sample feeds the game
// serves itself (see app/SampleFeeds.hpp), so a fresh machine shows the promotions offline.

#include <filesystem>
#include <string>
#include <vector>

namespace core {

struct Settings {
    static constexpr const char* kSamples = "${samples}";

    std::string sample_feeds = "feeds"; // folder below the settings file; empty: none served
    std::string spreadsheet_host = "${samples}/sheets";
    std::string popup_spreadsheet_id = "1fWnLdgPpUpSh33tVe11GamesX0aBcDeFgHiJkLmNoPq";
    std::string own_ads_spreadsheet_id = "1fWnLdgMyAdSh33tVe11GamesX0aBcDeFgHiJkLmNoPq";
    std::string spreadsheet_api_key; // only ever from the file: no key is built in
    std::string distributor_files = "${samples}/distributor/";
    std::string maker_files = "${samples}/maker/";
    std::string completion_list = "${samples}/maker/More_Games.json";
    std::string store_page = "https://store.vellgames.example/fernwick";
    std::string maker_portal_domain = "vellgames.example";
    std::string secondary_network_keyword = "ReelPlay";

    // Reads the file over the defaults. Any problem (unreadable, not JSON, a key that is
    // unknown or of the wrong type) is one line of `problems`, "FILE: KEY: message", and then
    // every setting keeps its default: a half-applied file would mix two set-ups.
    static Settings read(const std::filesystem::path& file, std::vector<std::string>& problems);

    // The address with "${samples}" replaced by the sample server's base address.
    [[nodiscard]] static std::string resolve(const std::string& address,
                                             const std::string& samples_base);
};

} // namespace core
