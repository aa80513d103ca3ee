#pragma once

// The demo scene on a harness whose web requests are simulated: a test serves the feeds'
// addresses (the settings' defaults with "${samples}" as http://feeds.test) before the first
// frame and reads what was requested.

#include "app/GameRun.hpp"
#include "backends/headless/Harness.hpp"
#include "core/Global.hpp"
#include "game/GameClasses.hpp"
#include "platform/SimulatedWebRequests.hpp"
#include "promotion/FeedAddress.hpp"
#include "support/TestFolder.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace promotion::test {

inline const std::string kHost = "http://feeds.test";
inline const std::string kKey = "TESTkey-0123456789-0123456789-012345678";

class PromotionGame {
  public:
    explicit PromotionGame(platform::PlatformKind platform = platform::PlatformKind::Desktop) {
        headless::Harness::Options o;
        o.data_folder = testing_support::fresh_test_folder("fw_promotion");
        o.platform = platform;
        o.web_requests = [this] {
            auto web = std::make_unique<platform::SimulatedWebRequests>();
            web_ = web.get();
            return web;
        };
        harness = std::make_unique<headless::Harness>(game::game_classes(), o);
        harness->load(app::default_scene());
        core::Settings& s = registry().settings;
        for (std::string* a :
             {&s.spreadsheet_host, &s.distributor_files, &s.maker_files, &s.completion_list})
            *a = core::Settings::resolve(*a, kHost);
        s.spreadsheet_api_key = kKey;
    }

    [[nodiscard]] platform::SimulatedWebRequests& web() { return *web_; }
    [[nodiscard]] core::Registry& registry() { return core::Global::registry(harness->game()); }
    [[nodiscard]] engine::Log& log() { return harness->log(); }
    [[nodiscard]] std::string popup_sheet() {
        return FeedAddress::spreadsheet(registry().settings,
                                        registry().settings.popup_spreadsheet_id);
    }
    [[nodiscard]] std::string file(const std::string& folder, const std::string& name) {
        return kHost + "/" + folder + "/" + name;
    }
    // Serves the five icons that the given table or records name.
    void serve_icons() {
        for (int i = 1; i <= 5; ++i)
            web().serve_picture(icon(i), 200, 200);
    }
    [[nodiscard]] static std::string icon(int i) {
        return kHost + "/icons/" + std::to_string(i) + ".svg";
    }

    std::unique_ptr<headless::Harness> harness;

  private:
    platform::SimulatedWebRequests* web_ = nullptr;
};

// A spreadsheet answer: sheets of (title, rows of cells).
inline std::string spreadsheet(
    const std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>>& sheets) {
    nlohmann::json out;
    for (const auto& [title, rows] : sheets) {
        nlohmann::json row_data = nlohmann::json::array();
        for (const auto& row : rows) {
            nlohmann::json values = nlohmann::json::array();
            for (const auto& c : row)
                values.push_back({{"userEnteredValue", {{"stringValue", c}}}});
            row_data.push_back({{"values", values}});
        }
        out["sheets"].push_back(
            {{"properties", {{"title", title}}}, {"data", {{{"rowData", row_data}}}}});
    }
    return out.dump();
}

// The popup sheet with the given mode cell and five rows of games.
inline std::string popup_spreadsheet(const std::string& mode, const std::string& title = "VRN") {
    std::vector<std::vector<std::string>> rows{
        {"Platform", mode, "", "", "", "", "http://feeds.test/custom.json"}};
    for (int i = 1; i <= 5; ++i)
        rows.push_back({i % 2 ? "Web" : "Android", std::to_string(i), "Game " + std::to_string(i),
                        "Vell", "https://games.example/" + std::to_string(i),
                        PromotionGame::icon(i)});
    return spreadsheet({{title, rows}});
}

// A popup file: the control record named `first`, then five games.
inline std::string popup_file(const std::string& first = "Start") {
    nlohmann::json records = nlohmann::json::array({{{"Name", first}}});
    for (int i = 1; i <= 5; ++i)
        records.push_back({{"Name", "File game " + std::to_string(i)},
                           {"Play_Type", "Android"},
                           {"IconUrl", PromotionGame::icon(i)}});
    return records.dump();
}

} // namespace promotion::test
