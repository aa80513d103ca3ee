#pragma once

// The game's own advertisements (on the canvas child "My_Ads"): reads the own-ads feed on its
// first frame, fills the "My_Ita" panel (icon, game name, account name, a large image shown
// over the title's loading bar) and starts the banner chain (Random_Bta) on the first banner.
//
// The feed: a network error, or on Android an answer without "Start" anywhere (the kill
// switch), hides the banners from the ninth on; an account that resolves to no sheet hides
// them all. The first sheet's row 0 column 0 approves own ads ("Start", "Stop", and on
// Android "ShowOnly" / "StopOnly" against the identifiers in row 0 column 1); row 2 column 1
// naming the secondary video-ad network makes that network the ad controller's main one.

#include "core/PromotionRecords.hpp"
#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "engine/WebFetch.hpp"

#include <string>
#include <vector>

namespace core {
class Global;
struct Registry;
} // namespace core

namespace promotion {

class Spreadsheet;

// Class-wide state of My_Ads.
struct MyAdsShared {
    std::vector<engine::Handle<engine::Node>> Bta_clip_array;
    bool hide_ads = false;
};

class My_Ads : public engine::Component {
  public:
    static constexpr int kTableRows = 22;
    static constexpr std::size_t kBannersKept = 8;

    std::vector<engine::Handle<engine::Node>> Bta_clip_arr;
    std::string Ita_Ad_Link;
    std::string account_arr;
    std::string choose_ad;
    engine::Picture Icon;
    std::vector<core::SheetRow> myad_jdata_arr;

    static void describe(engine::Describe<My_Ads>& d);

    void start() override;
    void GetGames();
    // Deactivates every banner from the ninth on.
    void ad_hide_fun();
    void ita_ad_click_fun();
    void ita_ad_close_fun();

  private:
    [[nodiscard]] core::Registry& registry() const;
    void answered(const platform::WebAnswer& answer);
    void read_rows(const Spreadsheet& sheet, int index);
    void start_loaders(const Spreadsheet& sheet);
    void read_control_cells(const Spreadsheet& sheet);
    void fill_panel(const core::SheetRow& row);
    void hide_all_banners();
    void hide_panel();
    [[nodiscard]] engine::NodeRef panel_part(const char* name) const;

    engine::Handle<core::Global> global_;
    engine::WebFetch fetch_;
};

} // namespace promotion
