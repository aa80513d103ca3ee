/*
 * Plays the game with a made-up own-ads spreadsheet and checks what the banners, the panel and the
 * main ad choice make of it. Sheet 0 holds the control cells and the later sheets hold one
 * account's ad rows each. The helpers build that answer, the fixture serves it with its pictures,
 * and the tests run frames until the feed has been read. Changes to the registry have to come
 * before those frames.
 */
#include "PromotionGame.hpp"
#include "ads/EMP_Script.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "promotion/My_Ads.hpp"
#include "promotion/Random_Bta.hpp"

#include <gtest/gtest.h>

namespace promotion::test {
namespace {

using platform::PlatformKind;

// Column order matters: kind, account, game name, icon, image, link. Index 2 is therefore the game
// name that a later test reads from the stored row.
core::SheetRow ad_row(const std::string& kind, int n) {
    const std::string s = std::to_string(n);
    return {kind,
            "Account " + s,
            "Ad game " + s,
            kHost + "/ad_icon/" + s,
            kHost + "/ad_image/" + s,
            "https://games.example/ad/" + s};
}

// The own-ads spreadsheet: control cells on sheet 0, the given rows on sheet `sheet`.
std::string own_ads(const std::string& control, const std::vector<core::SheetRow>& rows,
                    int sheet = 1, const std::string& override_cell = "None") {
    std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>> sheets{
        {"Control",
         {{control, "com.vellgames.fernwick"}, {override_cell}, {"Network", "PrimaryNet"}}}};
    // Sheets are found by index, so empty ones fill the places before the wanted sheet: sheet 7
    // gives eight sheets, of which only the last has rows.
    for (int i = 1; i <= sheet; ++i)
        sheets.push_back({"Sheet " + std::to_string(i),
                          i == sheet ? rows : std::vector<std::vector<std::string>>{}});
    return spreadsheet(sheets);
}

// The answer is served exactly as given, so a test can also pass text that is no spreadsheet.
struct OwnAdsGame {
    explicit OwnAdsGame(const std::string& answer, PlatformKind platform = PlatformKind::Desktop)
        : g(platform) {
        // Pictures exist for rows 0 to 3 only; an ad_row() with a higher number would have none.
        for (int n = 0; n < 4; ++n) {
            g.web().serve_picture(kHost + "/ad_icon/" + std::to_string(n), 64, 64);
            g.web().serve_picture(kHost + "/ad_image/" + std::to_string(n), 480, 270);
        }
        const auto& s = g.registry().settings;
        g.web().serve(FeedAddress::spreadsheet(s, s.own_ads_spreadsheet_id), answer);
    }
    std::string text(const std::string& path) { return g.harness->find(path)->text()->text; }

    PromotionGame g;
};

TEST(PromotionOwnAds, BannersAndThePanelFillFromTheAccountsRows) {
    // The "Kind" heading row is neither "Bta" nor "Ita", so it lands in neither list and the
    // counts below stay 2 and 1.
    OwnAdsGame o(
        own_ads("Start", {{"Kind"}, ad_row("Bta", 0), ad_row("Bta", 1), ad_row("Ita", 2)}));
    o.g.harness->frame(); // the title's first frame shows the loading bar on Android only
    o.g.harness->find("Title/ProgressBar")->set_active(true);
    o.g.harness->frames(10);
    o.g.harness->run(1.5f);
    EXPECT_TRUE(o.g.registry().my_ads_approved);
    EXPECT_EQ(o.g.registry().my_bta_ad_arr.size(), 2u);
    EXPECT_EQ(o.g.registry().my_ita_ad_arr.size(), 1u);
    // Two rows: a random index in [0, 1), so always the first.
    EXPECT_EQ(o.text("Title/bta1/Game_Name"), "Ad game 0");
    EXPECT_EQ(o.text("Title/bta2/Game_Name"), "Ad game 0");
    EXPECT_EQ(o.g.harness->component<Random_Bta>("Title/bta2")->Bta_Ad_Link,
              "https://games.example/ad/0");
    EXPECT_EQ(o.text("My_Ads/My_Ita/Game_Name"), "Ad game 2");
    EXPECT_TRUE(o.g.harness->find("My_Ads/My_Ita")->active_self()) << "shown over the loading bar";
    auto* ads = o.g.harness->component<My_Ads>("My_Ads");
    // One click does three things: it opens the link, hides the panel and takes away the loading
    // bar.
    ads->ita_ad_click_fun();
    ASSERT_EQ(o.g.harness->app().opened_urls.size(), 1u);
    EXPECT_EQ(o.g.harness->app().opened_urls[0], "https://games.example/ad/2");
    EXPECT_FALSE(o.g.harness->find("My_Ads/My_Ita")->active_self());
    EXPECT_FALSE(o.g.harness->find("Title/ProgressBar")->active_self());
}

TEST(PromotionOwnAds, UnreachedBannersShowThisGame) {
    // An unreadable answer leaves no rows, so the banners fall back to the game's own name,
    // account and store page.
    OwnAdsGame o("not a spreadsheet");
    o.g.harness->frames(10);
    EXPECT_EQ(o.text("Title/bta1/Game_Name"), "Fernwick Lodge Escape");
    EXPECT_EQ(o.text("Title/bta1/Acc_Name"), "Vell Games");
    EXPECT_EQ(o.g.harness->component<Random_Bta>("Title/bta1")->Bta_Ad_Link,
              o.g.registry().settings.store_page);
}

TEST(PromotionOwnAds, TheSwitchAndTheAccountDecideWhatShows) {
    {
        OwnAdsGame o(own_ads("Stop", {ad_row("Ita", 0)}));
        o.g.harness->frames(10);
        EXPECT_FALSE(o.g.registry().my_ads_approved);
        EXPECT_FALSE(o.g.harness->find("My_Ads")->active_self());
    }
    {
        // Android: an answer without "Start" anywhere is the kill switch.
        OwnAdsGame o(own_ads("Stop", {ad_row("Bta", 0)}), PlatformKind::Android);
        o.g.harness->frames(10);
        EXPECT_TRUE(o.g.harness->game().shared<MyAdsShared>().hide_ads);
        EXPECT_TRUE(o.g.registry().my_bta_ad_arr.empty());
    }
    {
        // An override of "Random" reads sheet 7 whatever the identifier says.
        OwnAdsGame o(own_ads("Start", {ad_row("Bta", 3)}, 7, "Random"));
        o.g.harness->frames(10);
        ASSERT_EQ(o.g.registry().my_bta_ad_arr.size(), 1u);
        EXPECT_EQ(o.g.registry().my_bta_ad_arr[0][2], "Ad game 3");
    }
    {
        // No account word anywhere: every banner goes.
        OwnAdsGame o(own_ads("Start", {ad_row("Bta", 0)}));
        // Set after construction but before the first frames, because the account is worked out
        // while the feed is being read.
        o.g.registry().web_package = "plain";
        o.g.harness->frames(10);
        EXPECT_FALSE(o.g.harness->find("Title/bta1")->active_self());
        EXPECT_FALSE(o.g.harness->find("Title/bta2")->active_self());
    }
}

TEST(PromotionOwnAds, TheControlCellNamingTheVideoNetworkMakesItTheMainOne) {
    // Taken from the settings, so the test follows a changed keyword. The cell below wraps it in
    // "use ...", which shows that it is searched for and not compared whole.
    const std::string keyword = core::Settings().secondary_network_keyword;
    std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>> sheets{
        {"Control", {{"Start"}, {"None"}, {"Network", "use " + keyword}}},
        {"VRN", {ad_row("Ita", 0)}}};
    OwnAdsGame o(spreadsheet(sheets));
    o.g.harness->frames(10);
    // The switch must also go through without an error logged under either of these names.
    EXPECT_FALSE(o.g.harness->log().contains(engine::LogLevel::Error, "clear_main_ad_admob"));
    EXPECT_FALSE(o.g.harness->log().contains(engine::LogLevel::Error, "LoadInerstitialAd"));
    EXPECT_FALSE(o.g.harness->component<ads::EMP_Script>("EMP")->main_ad_admob);
}

TEST(PromotionOwnAds, ALinkThatIsNotHttpIsNeverOpened) {
    OwnAdsGame o("x");
    o.g.harness->frames(2);
    auto* banner = o.g.harness->component<Random_Bta>("Title/bta1");
    // Overwritten after the banner has been set up, so the check has to happen at the click and
    // not just when the feed is read.
    banner->Bta_Ad_Link = "javascript:alert(document.cookie)";
    banner->clk_link_fun();
    EXPECT_TRUE(o.g.harness->app().opened_urls.empty());
    EXPECT_TRUE(o.g.log().contains(engine::LogLevel::Warning, "not an http or https address"));
}

} // namespace
} // namespace promotion::test
