/*
 * Reads the own-ads spreadsheet and drives three outputs from it: the banners, the My_Ita panel
 * and the ad controller. An answer is first checked for failure and the Android kill switch, then
 * a sheet is chosen, its rows are sorted into the registry's banner and panel lists, and the
 * loaders start from those lists. The approval flag, read from the control cells, decides whether
 * this node stays active and the panel is filled.
 */
#include "promotion/My_Ads.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "promotion/AccountChoice.hpp"
#include "promotion/FeedAddress.hpp"
#include "promotion/Random_Bta.hpp"
#include "promotion/Spreadsheet.hpp"

namespace promotion {

using platform::PlatformKind;

void My_Ads::describe(engine::Describe<My_Ads>& d) {
    d.field("Bta_clip_arr", &My_Ads::Bta_clip_arr)
        .operation("ad_hide_fun", &My_Ads::ad_hide_fun)
        .operation("ita_ad_click_fun", &My_Ads::ita_ad_click_fun)
        .operation("ita_ad_close_fun", &My_Ads::ita_ad_close_fun);
}

core::Registry& My_Ads::registry() const {
    return core::Global::registry(game());
}

void My_Ads::start() {
    global_ = core::Global::find(game());
    // Nothing is fetched without Global, because the code that handles the answer uses global_
    // unchecked.
    if (!global_)
        return;
    shared<MyAdsShared>().Bta_clip_array = Bta_clip_arr;
    GetGames();
    // Off Android the banners from the ninth on are hidden at once, without waiting for the feed;
    // on Android that depends on the answer.
    if (game().app().platform() != PlatformKind::Android)
        ad_hide_fun();
}

void My_Ads::GetGames() {
    const core::Settings& s = registry().settings;
    const std::string url = FeedAddress::spreadsheet(s, s.own_ads_spreadsheet_id);
    registry().myad_json_url = FeedAddress::redacted(url);
    fetch_.text(*this, url, [this](const platform::WebAnswer& answer) { answered(answer); });
}

void My_Ads::answered(const platform::WebAnswer& answer) {
    if (answer.network_error) {
        log().warning("the own-ads feed could not be fetched: " + answer.error);
        ad_hide_fun();
        return;
    }
    if (!answer.done)
        return;
    const bool android = game().app().platform() == PlatformKind::Android;
    // Searches the raw text before any parsing, so "Start" in any cell keeps the ads on at this
    // point; the control cell is judged separately later.
    if (android && answer.text.find("Start") == std::string::npos) {
        shared<MyAdsShared>().hide_ads = true;
        ad_hide_fun();
        return;
    }
    const Spreadsheet sheet(answer.text);
    // Row 1, column 0 of the first sheet is the override cell, which can pick a sheet even when
    // the identifier names no account.
    choose_ad = sheet.text(0, 1, 0);
    const int index = AccountChoice::own_ads_sheet(game().app().application_id(),
                                                   registry().web_package, choose_ad);
    if (index < 0) {
        log().warning("the own-ads feed has no sheet for this game's account");
        hide_all_banners();
        return;
    }
    read_rows(sheet, index);
    start_loaders(sheet);
}

void My_Ads::read_rows(const Spreadsheet& sheet, int index) {
    myad_jdata_arr = sheet.rows(index, kTableRows);
    core::Registry& r = registry();
    // The first cell must equal the tag exactly. Other rows stay in myad_jdata_arr only, and the
    // registry lists are appended to, not cleared.
    for (const core::SheetRow& row : myad_jdata_arr) {
        if (row.empty())
            continue;
        if (row[0] == "Bta")
            r.my_bta_ad_arr.push_back(row);
        else if (row[0] == "Ita")
            r.my_ita_ad_arr.push_back(row);
    }
}

void My_Ads::start_loaders(const Spreadsheet& sheet) {
    // Has to run first, since it sets the approval tested just below.
    read_control_cells(sheet);
    core::Registry& r = registry();
    if (!r.my_ads_approved) {
        node().set_active(false);
    } else {
        if (global_->EMP_Script)
            global_->EMP_Script->call("LoadInerstitialAd");
        else
            log().error("My_Ads: Global has no EMP_Script to load the secondary interstitial");
        const int n = static_cast<int>(r.my_ita_ad_arr.size());
        // Guards the draw: with no Ita rows the upper bound would be -1 and there would be no row
        // to index.
        if (n > 0)
            fill_panel(r.my_ita_ad_arr[static_cast<std::size_t>(game().random().range(0, n - 1))]);
    }
    // The banner chain needs at least one Bta row and a first banner; it does not depend on the
    // approval above.
    if (r.my_bta_ad_arr.empty() || Bta_clip_arr.empty() || !Bta_clip_arr[0])
        return;
    if (auto* chain = Bta_clip_arr[0]->get_component<Random_Bta>())
        chain->call_bta_ad_fun();
}

void My_Ads::read_control_cells(const Spreadsheet& sheet) {
    core::Registry& r = registry();
    const std::string control = sheet.text(0, 0, 0);
    const bool android = game().app().platform() == PlatformKind::Android;
    const bool names_this_game =
        sheet.text(0, 0, 1).find(game().app().application_id()) != std::string::npos;
    // The ShowOnly and StopOnly modes are opposites: with this game's identifier in the
    // neighbouring cell, the first approves and the second refuses. A control word that matches no
    // branch leaves the flag as it was.
    if (control == "Start")
        r.my_ads_approved = true;
    else if (control == "Stop")
        r.my_ads_approved = false;
    else if (android && control == "ShowOnly")
        r.my_ads_approved = names_this_game;
    else if (android && control == "StopOnly")
        r.my_ads_approved = !names_this_game;
    const std::string& keyword = r.settings.secondary_network_keyword;
    // The empty check matters because searching for an empty string always succeeds, which would
    // switch the network for any feed.
    if (!keyword.empty() && sheet.text(0, 2, 1).find(keyword) != std::string::npos) {
        if (global_->EMP_Script)
            global_->EMP_Script->call("clear_main_ad_admob");
        else
            log().error("My_Ads: Global has no EMP_Script to make the secondary network main");
    }
}

namespace {

void write(engine::NodeRef label, const std::string& text) {
    if (label && label->text())
        label->text()->text = text;
}

} // namespace

engine::NodeRef My_Ads::panel_part(const char* name) const {
    engine::NodeRef panel = node().child("My_Ita");
    return panel ? panel->child(name) : nullptr;
}

// Loads the icon, then the large image from inside the icon's callback, so the image is requested
// even when the icon failed. Names and link are set only with the icon. The row is captured by
// value because the callbacks run after this call has returned.
void My_Ads::fill_panel(const core::SheetRow& row) {
    fetch_.picture(*this, core::column(row, 3),
                   [this, row](const platform::WebAnswer&, const engine::Picture& icon) {
                       if (!icon.empty()) {
                           Icon = icon;
                           if (engine::NodeRef n = panel_part("Game_Icon"))
                               engine::show_picture(*n, icon);
                           write(panel_part("Game_Name"), core::column(row, 2));
                           write(panel_part("Acc_Name"), core::column(row, 1));
                           Ita_Ad_Link = core::column(row, 5);
                       }
                       fetch_.picture(
                           *this, core::column(row, 4),
                           [this](const platform::WebAnswer&, const engine::Picture& image) {
                               if (image.empty())
                                   return;
                               // Icon now holds the large image, replacing the small one.
                               Icon = image;
                               engine::NodeRef bar = global_->canvas_find("Title/ProgressBar");
                               // The panel opens only while the title's loading bar is still
                               // visible; an image that arrives later is put in place without
                               // showing the panel.
                               if (bar && bar->active_in_hierarchy())
                                   global_->show("My_Ads/My_Ita");
                               if (engine::NodeRef n = panel_part("Game_Image"))
                                   engine::show_picture(*n, image);
                           });
                   });
}

void My_Ads::ad_hide_fun() {
    // Indices 0 to 7 are left alone: with ten banners, only indices 8 and 9 are deactivated.
    for (std::size_t i = kBannersKept; i < Bta_clip_arr.size(); ++i)
        if (Bta_clip_arr[i])
            Bta_clip_arr[i]->set_active(false);
}

void My_Ads::hide_all_banners() {
    for (const auto& banner : Bta_clip_arr)
        if (banner)
            banner->set_active(false);
}

// Also takes down the loading bar, after which an image still on its way no longer opens the
// panel. Callers check global_ first.
void My_Ads::hide_panel() {
    engine::NodeRef bar = global_->canvas_find("Title/ProgressBar");
    if (bar && bar->active_in_hierarchy())
        bar->set_active(false);
    if (engine::NodeRef panel = node().child("My_Ita"))
        panel->set_active(false);
}

void My_Ads::ita_ad_click_fun() {
    if (!global_)
        return;
    global_->open_link(Ita_Ad_Link);
    hide_panel();
}

void My_Ads::ita_ad_close_fun() {
    if (global_)
        hide_panel();
}

} // namespace promotion
