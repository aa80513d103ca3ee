#pragma once

// The game's class-wide state: the escape's progress (saved), the view state and the state of
// the ad and promotion feeds. One copy per running game, reached with Global::registry(game).
// Defaults are set once, when a game first uses it; ResetData replaces only the progress.

#include "core/Popup_Game.hpp"
#include "core/PromotionRecords.hpp"
#include "core/Settings.hpp"
#include "core/save/SaveData.hpp"
#include "engine/Handle.hpp"
#include "engine/Math.hpp"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace core {

class WebAdLink;

inline constexpr int kFlagCount = static_cast<int>(SaveData::flag_count);
using Flags = SaveData::Flags;

// The progress (saved) is the SaveData part: the flag arrays, inv_arr, resume and the save
// file's inventory capacity.
struct Registry : SaveData {
    // View state, never saved.
    int current_bg = 1;
    int left_bg_num = 0;
    int right_bg_num = 0;
    bool Bg_Entered = false;
    int current_zoom = 1;
    bool zoom = false;
    bool inner_open = false;
    int current_inner_num = 0;
    engine::Handle<engine::Node> current_inner_box;
    // inner_arr[N] is the list innerN (N = 1..10); entry 0 is never used.
    std::array<std::vector<std::string>, 11> inner_arr{};
    bool mouse_enabled = true;
    bool menu_open = false;
    int tween_val = 0;
    int remove_iobj = 0;
    bool i_box_move = true;
    bool ibox_moving = true;
    engine::Vec3 ibox_pos;
    bool vfx_sound = true;
    int Score = 500;
    float ss_scale = 1;
    float screen_fit = 0.01f;

    // Settings.
    static constexpr const char* kDefaultGameName = "brightfold_template_v56";
    std::string game_name = kDefaultGameName;
    std::string current_version = "Current version 0.0.56";
    std::string website_name = "vellgames.example";
    std::string web_package = "VRN_brightfold";
    std::string maker_portal = "https://vellgames.example/";
    std::string maker_social_page = "https://social.example/vellgames";

    // Ad and promotion feeds.
    bool ad_json = false;
    bool ad_alert_val = false;
    int popup_current_level = 2;
    bool popup_loaded = false;
    std::string popup_json_url;
    std::string myad_json_url;
    bool my_ads_approved = false;
    bool my_Ita_ads_loaded = false;
    bool my_Bta_ads_loaded = false;
    // Filled by the promotion feeds for the run; a new game keeps them.
    std::vector<Popup_Game> Popup_allGames;
    // Own-ads rows by kind ("Bta" banners, "Ita" interstitials): the cells of columns 0 to 5
    // (kind, account, game, icon address, image address, link).
    std::vector<std::vector<std::string>> my_bta_ad_arr;
    std::vector<std::vector<std::string>> my_ita_ad_arr;
    std::vector<WebNames> web_names;
    // The scene's web ad routing, while it exists (null: the scene has none).
    WebAdLink* web_ads = nullptr;

    // Addresses and keys from the settings file (the app fills them before the first frame).
    Settings settings;

    // Fresh progress: six arrays of false, four blank items, no game in progress.
    void reset_progress();
    // The saved part as a save record, and back.
    [[nodiscard]] SaveData progress() const;
    void set_progress(const SaveData& data);

    [[nodiscard]] static bool in_range(int index) { return index >= 0 && index < kFlagCount; }
};

} // namespace core
