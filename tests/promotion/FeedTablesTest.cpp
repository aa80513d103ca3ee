/*
 * Checks the pure functions that turn feed text into tables, without running a game. The
 * spreadsheet reader and the JSON record reader get well-formed, gapped and broken input; broken
 * input has to give empty results instead of an exception. The last two tests cover the choice of
 * sheet by account and the removal of the key from addresses.
 */
#include "PromotionGame.hpp"
#include "core/JsonHelper.hpp"
#include "promotion/AccountChoice.hpp"
#include "promotion/FeedAddress.hpp"
#include "promotion/Spreadsheet.hpp"

#include <gtest/gtest.h>

namespace promotion::test {
namespace {

TEST(PromotionSpreadsheet, CellsAndRowsFollowThePathAndEndAtTheFirstGap) {
    // Row 0 has no cell in column 3, so its list ends at column 2; row 2 is missing, which
    // ends the sheet even though row 3 exists.
    const std::string text =
        R"({"sheets": [{"properties": {"title": "VRN sheet"}, "data": [{"rowData": [
        {"values": [{"userEnteredValue": {"stringValue": "a"}}, {"userEnteredValue": {"numberValue": 7}},
                    {"userEnteredValue": {"stringValue": "c"}}, {}, {"userEnteredValue": {"stringValue": "e"}}]},
        {"values": [{"userEnteredValue": {"stringValue": "b"}}]},
        {},
        {"values": [{"userEnteredValue": {"stringValue": "late"}}]}]}]}]})";
    const Spreadsheet sheet(text);
    EXPECT_EQ(sheet.title(0), "VRN sheet");
    EXPECT_EQ(sheet.cell(0, 0, 1), "7") << "a number cell reads as its number";
    // An empty cell object reads as no value. That also hides the "e" behind it from rows(),
    // though the cell exists.
    EXPECT_FALSE(sheet.cell(0, 0, 3));
    EXPECT_FALSE(sheet.cell(1, 0, 0)) << "no second sheet";
    const auto rows = sheet.rows(0, 22);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (core::SheetRow{"a", "7", "c"}));
    EXPECT_EQ(rows[1], (core::SheetRow{"b"}));
    EXPECT_TRUE(Spreadsheet("not json {").rows(0, 22).empty());
    EXPECT_FALSE(Spreadsheet(R"({"sheets": {}})").title(0));
}

TEST(PromotionSpreadsheet, RowsStopAtElevenColumnsAndTheRowLimit) {
    // Larger than both limits: of 30 rows by 14 columns, the 11 asked rows remain, each cut to 11
    // cells.
    std::vector<std::vector<std::string>> rows(30, std::vector<std::string>(14, "x"));
    const Spreadsheet sheet(spreadsheet({{"VRN", rows}}));
    const auto read = sheet.rows(0, 11);
    ASSERT_EQ(read.size(), 11u);
    EXPECT_EQ(read[0].size(), 11u);
}

TEST(PromotionJsonHelper, ReadsRecordsByExactKeysAndIgnoresTheRest) {
    const auto games = core::JsonHelper::GetArray<core::Popup_Game>(
        R"([{"Name": "One", "name": "ignored", "IconUrl": 5, "Extra": true}, {}, 3])");
    // The empty object and the bare 3 still yield records with empty fields, so a record's index
    // stays equal to its position in the feed.
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].Name, "One");
    EXPECT_EQ(games[0].IconUrl, "") << "not a text: left empty";
    EXPECT_EQ(games[1].Name, "");
    EXPECT_TRUE(core::JsonHelper::GetArray<core::WebNames>("{not json").empty());
    EXPECT_TRUE(core::JsonHelper::GetArray<core::WebNames>(R"({"a": 1})").empty());
}

TEST(PromotionAccountChoice, IdentifiersAndTheWebPackagePickTheSheets) {
    // A sheet of -1 means that no account word was found.
    struct Case {
        const char* id;
        const char* package;
        const char* override_cell;
        int popup;
        int own_ads;
    };
    // Order and case matter: "TXEscape" also contains "TX" yet gets its own popup sheet, 5 instead
    // of 1, and the lower-case "vell" in com.vellgames.web does not count as "Vell". The package
    // decides when the identifier names no account. The override cell changes only the own-ads
    // sheet and is searched for a word, so "use DMO" gives 5.
    for (const Case& c :
         {Case{"com.Q7P.escape", "", "", 2, 3}, Case{"com.Vell.escape", "", "", 3, 4},
          Case{"com.DMO.escape", "", "", 4, 5}, Case{"com.TXEscape.game", "", "", 5, 6},
          Case{"com.TX.game", "", "", 1, 6}, Case{"com.VRN.game", "", "", 0, 1},
          Case{"com.morvan.game", "", "", 1, 2}, Case{"com.vellgames.web", "VRN_web", "", 0, 1},
          Case{"com.vellgames.web", "Morvan_web", "", 1, 2},
          Case{"com.vellgames.web", "", "", -1, -1}, Case{"com.Q7P.escape", "", "Random", 2, 7},
          Case{"com.vellgames.web", "", "use DMO", -1, 5}}) {
        EXPECT_EQ(AccountChoice::popup_sheet(c.id, c.package), c.popup) << c.id << " " << c.package;
        EXPECT_EQ(AccountChoice::own_ads_sheet(c.id, c.package, c.override_cell), c.own_ads)
            << c.id << " " << c.package << " " << c.override_cell;
    }
}

TEST(PromotionFeedAddress, TheKeyParameterIsRedactedWhereverItStands) {
    struct Case {
        const char* url;
        const char* redacted;
    };
    // The value ends at the next "&" or "#", and what follows is kept. "monkey=" merely ends in
    // the same letters and must stay as it is.
    for (const Case& c :
         {Case{"h/v4/spreadsheets/x?includeGridData=true&key=SECRET",
               "h/v4/spreadsheets/x?includeGridData=true&key=REDACTED"},
          Case{"h/x?key=SECRET&includeGridData=true", "h/x?key=REDACTED&includeGridData=true"},
          Case{"h/x?key=SECRET#part", "h/x?key=REDACTED#part"},
          Case{"h/x?monkey=1", "h/x?monkey=1"}, Case{"h/x", "h/x"}})
        EXPECT_EQ(FeedAddress::redacted(c.url), c.redacted) << c.url;
}

} // namespace
} // namespace promotion::test
