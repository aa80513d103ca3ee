/*
 * Follows the popup feed from its first request to the filled places. The sheet is asked first and
 * its mode cell may name another source; when requests fail, the loader walks through files at the
 * distributor and the maker to a fourth and last step. The tests serve only some of these
 * addresses and read the outcome from the recorded requests, the registry and the popup node. An
 * address that is not served counts as a network error.
 */
#include "PromotionGame.hpp"
#include "engine/NodeRef.hpp"
#include "promotion/Android_Game_Popup.hpp"

#include <algorithm>

#include <gtest/gtest.h>

namespace promotion::test {
namespace {

TEST(PromotionPopupFeed, NetworkErrorsWalkTheFallbacksAndFilesFillThePlaces) {
    PromotionGame g;
    g.web().serve(g.file("maker", "VRN_Popup.json"), popup_file());
    g.serve_icons();
    g.harness->frames(20);
    std::vector<std::string> chain;
    // Icons and the other feeds are requested too, so the list is narrowed to the popup's
    // addresses, keeping their order.
    for (const auto& url : g.web().requested)
        if (url.find("Popup.json") != std::string::npos || url == g.popup_sheet())
            chain.push_back(url);
    EXPECT_EQ(chain,
              (std::vector<std::string>{g.popup_sheet(), g.file("distributor", "VRN_Popup.json"),
                                        g.file("maker", "VRN_Popup.json")}))
        << "the maker's file answered, so step 4 is never asked";
    EXPECT_TRUE(g.registry().popup_loaded);
    const auto* global = core::Global::find(g.harness->game());
    EXPECT_EQ(global->game_type[0], "File game 1");
    g.harness->run(1);
    EXPECT_FLOAT_EQ(g.harness->find("Game_Popup")->local_position().y, 0)
        << "a popup file opens the popup by itself off Android";
}

TEST(PromotionPopupFeed, OnAndroidTheIdentifierPicksItsBlockOfFiveRecords) {
    PromotionGame g(platform::PlatformKind::Android);
    // Record 0 controls; records 1-5, 6-10 and 11-15 are three accounts' blocks.
    nlohmann::json records = nlohmann::json::array({{{"Name", "Start"}}});
    // Icon numbers repeat in each block: record 6 gives (6 - 1) % 5 + 1 = 1 and record 10 gives 5,
    // so the five served icons suffice for all 15 records.
    for (int i = 1; i <= 15; ++i)
        records.push_back({{"Name", "Record " + std::to_string(i)},
                           {"Play_Type", "Android"},
                           {"IconUrl", PromotionGame::icon((i - 1) % 5 + 1)}});
    g.web().serve(g.file("distributor", "Android_Popup.json"), records.dump());
    g.serve_icons();
    // Set before the first frames, because the identifier decides which block is read.
    g.harness->app().set_application_id("com.Vell.escape");
    g.harness->frames(20);
    auto* popup = g.harness->component<Android_Game_Popup>("Game_Popup");
    // Places count from 1 here, and the second block starts at record 6, so place 1 maps to row 6
    // and place 5 to row 10.
    EXPECT_EQ(popup->place_row(1), 6);
    EXPECT_EQ(popup->place_row(5), 10);
    const auto* global = core::Global::find(g.harness->game());
    EXPECT_EQ(global->game_type[0], "Record 6");
    EXPECT_TRUE(g.registry().popup_loaded);
}

TEST(PromotionPopupFeed, EveryStepFailingGivesUpAfterTheFourth) {
    PromotionGame g;
    g.harness->frames(20);
    int popup_requests = 0;
    for (const auto& url : g.web().requested)
        popup_requests += url.find("Popup.json") != std::string::npos || url == g.popup_sheet();
    // One request for each step and no repeats: a retry or a loop back to the sheet would raise
    // the count.
    EXPECT_EQ(popup_requests, 4);
    EXPECT_FALSE(g.registry().popup_loaded);
}

TEST(PromotionPopupFeed, TheModeCellChoosesTheSource) {
    struct Case {
        const char* mode;
        const char* next; // the address asked after the sheet, or "" for none
        bool shown;
    };
    for (const Case& c :
         {Case{"GoogleJson", "", true},
          Case{"GdJson", "http://feeds.test/distributor/VRN_Popup.json", true},
          Case{"VRNJson", "http://feeds.test/maker/VRN_Popup.json", true},
          Case{"CustomJson", "http://feeds.test/custom.json", true}, Case{"Nothing", "", false}}) {
        PromotionGame g;
        g.web().serve(g.popup_sheet(), popup_spreadsheet(c.mode));
        // All three files are available in each case, so only the mode cell can account for which
        // one is asked.
        for (const char* f : {"distributor/VRN_Popup.json", "maker/VRN_Popup.json", "custom.json"})
            g.web().serve(kHost + "/" + f, popup_file());
        g.serve_icons();
        g.harness->frames(20);
        const auto& asked = g.web().requested;
        // For the modes without a next address this searches for an empty string, which is not
        // among the requests, and so gives the expected false.
        const bool asked_next = std::find(asked.begin(), asked.end(), c.next) != asked.end();
        EXPECT_EQ(asked_next, std::string(c.next) != "") << c.mode;
        EXPECT_EQ(g.registry().popup_loaded, c.shown) << c.mode;
        EXPECT_EQ(g.harness->find("Game_Popup")->active_self(), c.shown) << c.mode;
    }
}

TEST(PromotionPopupFeed, AStopRecordOrAForeignSheetKeepsThePopupOff) {
    {
        PromotionGame g;
        g.web().serve(g.popup_sheet(), popup_spreadsheet("GdJson"));
        g.web().serve(g.file("distributor", "VRN_Popup.json"), popup_file("Stop"));
        g.serve_icons();
        g.harness->frames(20);
        EXPECT_FALSE(g.registry().popup_loaded);
        EXPECT_FALSE(g.harness->find("Game_Popup")->active_self());
    }
    {
        PromotionGame g;
        // The mode alone would show the popup, as in the test above; only the account word in the
        // sheet differs.
        g.web().serve(g.popup_sheet(), popup_spreadsheet("GoogleJson", "Morvan"));
        g.serve_icons();
        g.harness->frames(20);
        EXPECT_FALSE(g.registry().popup_loaded) << "sheet 0 must carry the VRN account word";
    }
}

TEST(PromotionPopupFeed, TheKeyIsRedactedInStoredAddressesAndNeverLogged) {
    PromotionGame g;
    // Nothing is served, so the failure paths run as well, where an address could easily end up in
    // a log message.
    g.harness->frames(20);
    EXPECT_EQ(g.registry().popup_json_url.find(kKey), std::string::npos);
    EXPECT_NE(g.registry().myad_json_url.find("key=REDACTED"), std::string::npos);
    for (const auto& line : g.log().lines())
        EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
}

TEST(PromotionPopupFeed, OnlyTheCentredPlaceOpensItsLink) {
    PromotionGame g;
    g.web().serve(g.popup_sheet(), popup_spreadsheet("GoogleJson"));
    g.serve_icons();
    g.harness->frames(20);
    ASSERT_TRUE(g.registry().popup_loaded);
    // The popup has to be on screen first, since a hidden one ignores taps.
    core::Global::find(g.harness->game())->popup_open();
    g.harness->run(1);
    auto* popup = g.harness->component<Android_Game_Popup>("Game_Popup");
    // Places count from 0 but items from 1, so with place 0 centred item 2 is refused and item 1
    // opens its link.
    g.registry().popup_current_level = 0;
    popup->ItemClicked(2);
    EXPECT_TRUE(g.harness->app().opened_urls.empty());
    popup->ItemClicked(1);
    ASSERT_EQ(g.harness->app().opened_urls.size(), 1u);
    EXPECT_EQ(g.harness->app().opened_urls[0], "https://games.example/1");
}

} // namespace
} // namespace promotion::test
