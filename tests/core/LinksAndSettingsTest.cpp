/*
 * Checks which addresses a link may carry and how settings are read from a JSON file. The link
 * tests start a game on a chosen platform, call open_link() and look at what the app recorded: a
 * window.open script in the web player, an opened address on Android. The settings tests write a
 * small file, read it and compare both outputs, the returned values and the list of problems.
 */
#include "CoreGame.hpp"
#include "app/GameRun.hpp"
#include "core/Settings.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "support/TestFolder.hpp"

#include <fstream>

#include <gtest/gtest.h>

namespace core::test {
namespace {

using platform::PlatformKind;

TEST(CoreLinks, AddressesReachThePageAsEscapedStringLiterals) {
    struct Case {
        const char* url;
        const char* literal;
    };
    for (const Case& c :
         {Case{"https://a.example/x\"); alert(1); (\"",
               R"("https://a.example/x\"); alert(1); (\"")"},
          Case{"https://a.example/x'y", R"("https://a.example/x\'y")"},
          Case{"https://a.example/back\\slash", R"("https://a.example/back\\slash")"},
          Case{"https://a.example/\nline\r", R"("https://a.example/\u000aline\u000d")"},
          Case{"https://a.example/</script><script>x()",
               R"lit("https://a.example/\u003c/script\u003e\u003cscript\u003ex()")lit"},
          Case{"https://a.example/\xE2\x80\xA8\xE2\x80\xA9",
               R"("https://a.example/\u2028\u2029")"}}) {
        TempFolder folder;
        CoreGame g(folder.path(), PlatformKind::WebPlayer);
        g.start();
        EXPECT_TRUE(g.global().open_link(c.url));
        ASSERT_EQ(g.app().page_scripts.size(), 1u);
        EXPECT_EQ(g.app().page_scripts[0],
                  std::string("window.open(") + c.literal + ", \"_blank\");");
    }
}

TEST(CoreLinks, OnlyHttpAndHttpsLinksOpen) {
    TempFolder folder;
    CoreGame g(folder.path(), PlatformKind::Android);
    g.start();
    // The scheme is compared without regard to case, both here and in the accepted HTTPS address
    // below. An empty address and one with a single slash after the colon are refused too.
    for (const char* url : {"javascript:alert(1)", "JavaScript:alert(1)", "file:///etc/passwd",
                            "data:text/html,x", "intent://x", "", "https:/one-slash"})
        EXPECT_FALSE(g.global().open_link(url)) << url;
    EXPECT_TRUE(g.app().opened_urls.empty());
    EXPECT_TRUE(g.global().open_link("HTTPS://store.example/app"));
    EXPECT_EQ(g.app().opened_urls.size(), 1u);
}

TEST(CoreSettings, AFileWithAProblemNamesItAndTheDefaultsStand) {
    struct Case {
        const char* text;
        const char* problem; // empty: none
    };
    const core::Settings defaults;
    for (const Case& c : {Case{R"({"store_page": "https://store.example/x"})", ""},
                          Case{R"({"store_page": 3})", "store_page: must be a text"},
                          Case{R"({"store_page": "https://store.example/x", "stor_page": "y"})",
                               "stor_page: no such setting"},
                          Case{"{\"store_page\": ", "is not a JSON object"},
                          Case{"[1, 2]", "is not a JSON object"}}) {
        TempFolder folder;
        const auto file = folder.path() / "settings.json";
        std::ofstream(file) << c.text;
        std::vector<std::string> problems;
        const Settings read = Settings::read(file, problems);
        // An empty problem text starts with its terminating zero, so this branch takes the cases
        // that must read without complaint.
        if (!*c.problem) {
            EXPECT_TRUE(problems.empty()) << c.text;
            EXPECT_EQ(read.store_page, "https://store.example/x");
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.text;
        // Searching backwards from position 0 can match only at the start, so this requires the
        // file's path as a prefix. The next check accepts the reason anywhere after it.
        EXPECT_EQ(problems[0].rfind(file.string() + ": ", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        EXPECT_EQ(read.store_page, defaults.store_page) << "defaults, not half a file";
    }
    std::vector<std::string> problems;
    // A missing file is reported as one problem and does not throw.
    Settings::read("/nonexistent/settings.json", problems);
    EXPECT_EQ(problems.size(), 1u);
}

TEST(CoreSettings, TheShippedFileReadsCleanAndCarriesAKeyOfTheRealLength) {
    std::vector<std::string> problems;
    const Settings s = Settings::read(app::game_folder() / "settings.json", problems);
    EXPECT_TRUE(problems.empty());
    // Only lengths are compared, so a failure prints a number and not the key itself.
    EXPECT_EQ(s.spreadsheet_api_key.size(), 39u);
    EXPECT_EQ(s.popup_spreadsheet_id.size(), 44u);
    EXPECT_EQ(s.own_ads_spreadsheet_id.size(), 44u);
    EXPECT_TRUE(Settings().spreadsheet_api_key.empty()) << "no key is built in";
}

} // namespace
} // namespace core::test
