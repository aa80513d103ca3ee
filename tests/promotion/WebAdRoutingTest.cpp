/*
 * Checks which advertisement provider the web build calls for a given domain. RoutedGame starts a
 * web player game in which the ad controller list is served from the maker's folder alone, so the
 * list arrives through the failover. A test then reports a domain with zintra_call, asks for an
 * advertisement with play_web_ad and reads the log and the recorded page calls. The list must be
 * served before the first frames run, and some providers play after a delay, so those tests
 * advance simulated time.
 */
#include "PromotionGame.hpp"
#include "engine/NodeRef.hpp"

#include <algorithm>

#include <gtest/gtest.h>

namespace promotion::test {
namespace {

using platform::PlatformKind;

// shared.example stands in both the gd and the cpm list, so the order in which the lists are
// searched decides its provider.
const char* kRouting = R"([{"gd_websites": "gd-one.example,shared.example",
                            "a4g_websites": "a4g.example",
                            "adinplay_websites": "adinplay.example",
                            "cpm_websites": "cpm.example,shared.example",
                            "others_ad": "%s"}])";

// Puts the name of the fallback list into the others_ad field. The template must keep its "%s",
// because replace throws when find returns npos.
std::string routing(const std::string& others) {
    std::string text = kRouting;
    text.replace(text.find("%s"), 2, others);
    return text;
}

// A web build whose ad controller list arrives from the maker's copy (the distributor's fails).
struct RoutedGame {
    // The member g is built before this body runs, so the answer is in place before the first
    // frame. The five frames leave time for the distributor's request to fail and the maker's to
    // arrive.
    explicit RoutedGame(const std::string& others = "gd_websites") {
        g.web().serve(g.file("maker", "Ad_Controller.json"), routing(others));
        g.harness->frames(5);
    }
    int page_calls(const std::string& function) {
        const auto& calls = g.harness->app().page_calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), function));
    }
    core::Global& global() { return *core::Global::find(g.harness->game()); }

    PromotionGame g{PlatformKind::WebPlayer};
};

TEST(PromotionWebAdRouting, TheDistributorsListFailsOverToTheMakersOnce) {
    RoutedGame r;
    const auto& asked = r.g.web().requested;
    EXPECT_NE(std::find(asked.begin(), asked.end(), r.g.file("distributor", "Ad_Controller.json")),
              asked.end());
    // One failure is the distributor's; a second would mean that the maker's copy had failed too.
    EXPECT_EQ(r.g.log().count("not_load_json"), 1);
    EXPECT_TRUE(r.g.log().contains("json_loaded"));
    EXPECT_TRUE(r.g.registry().ad_json);
    ASSERT_EQ(r.g.registry().web_names.size(), 1u);
    EXPECT_EQ(r.g.registry().web_names[0].a4g_websites, "a4g.example");

    // Nothing is served here, so both addresses fail and log one line each.
    PromotionGame offline(PlatformKind::WebPlayer);
    offline.harness->frames(5);
    EXPECT_EQ(offline.log().count("not_load_json"), 2) << "the maker's copy is asked once only";
    EXPECT_FALSE(offline.registry().ad_json);
}

TEST(PromotionWebAdRouting, TheDomainPicksTheProviderInListOrder) {
    struct Case {
        const char* domain;
        const char* others;
        const char* line;
        const char* function; // called at once; "" when the first provider follows after 10 s
    };
    // The first four domains are found in a list, and shared.example goes to gd although cpm names
    // it too. elsewhere.example is in none, so others_ad names the provider; "nobody" matches no
    // list name and ends at a4g with an error line.
    for (const Case& c :
         {Case{"shared.example", "gd_websites", "run_gd_ad", ""},
          Case{"cpm.example", "gd_websites", "run_cpm", "cpm_ad_fun"},
          Case{"a4g.example", "gd_websites", "run_a4g_ad", "a4g_ad_fun"},
          Case{"adinplay.example", "gd_websites", "run_adinplay_ad", "adinplay_ad_fun"},
          Case{"elsewhere.example", "cpm_websites", "other_run_cpm", "cpm_ad_fun"},
          Case{"elsewhere.example", "a4g_websites", "other_run_a4g_ad", "a4g_ad_fun"},
          Case{"elsewhere.example", "adinplay_websites", "other_run_adinplay_ad",
               "adinplay_ad_fun"},
          Case{"elsewhere.example", "nobody", "other_run_error_a4g_ad", "a4g_ad_fun"}}) {
        RoutedGame r(c.others);
        r.global().zintra_call(c.domain);
        EXPECT_TRUE(r.g.log().contains(std::string("domain_name") + c.domain));
        r.global().play_web_ad();
        EXPECT_TRUE(r.g.log().contains(std::string("web_name...") + c.domain)) << c.domain;
        EXPECT_TRUE(r.g.log().contains(c.line)) << c.domain << " / " << c.others;
        // An empty function name marks the delayed gd case; the other providers must have been
        // called by now.
        if (*c.function) {
            EXPECT_EQ(r.page_calls(c.function), 1) << c.line;
            continue;
        }
        EXPECT_EQ(r.page_calls("gd_ad_fun"), 0);
        // The extra 0.1 s carries the clock past the ten second delay without landing exactly on
        // it.
        r.g.harness->run(10.1f);
        EXPECT_EQ(r.page_calls("gd_ad_fun"), 1) << c.line;
        EXPECT_TRUE(r.g.log().contains("gd...playing"));
    }
}

// On a domain outside the lists gd first plays after 20 s and then every 300 s. Two plays leave
// two schedules running side by side: none has fired at 19.9 s, both have at 20.1 s (2 calls), and
// both again at 320 s (4 calls by 320.1 s).
TEST(PromotionWebAdRouting, EachPlayOnAnOtherDomainAddsARepeatingSchedule) {
    RoutedGame r("gd_websites");
    r.global().zintra_call("elsewhere.example");
    r.global().play_web_ad(); // Play
    r.global().play_web_ad(); // Resume, in the same run
    EXPECT_EQ(r.g.log().count("other_gd_ad"), 2);
    r.g.harness->run(19.9f);
    EXPECT_EQ(r.page_calls("gd_ad_fun"), 0);
    r.g.harness->run(0.2f);
    EXPECT_EQ(r.page_calls("gd_ad_fun"), 2);
    r.g.harness->run(300);
    EXPECT_EQ(r.page_calls("gd_ad_fun"), 4) << "each schedule every 300 s, never cancelled";
}

// The provider is chosen anew at each play_web_ad from the domain reported last, so nothing may be
// fixed when the list arrives.
TEST(PromotionWebAdRouting, ADomainChangeAfterTheListArrivedChangesTheProvider) {
    RoutedGame r;
    r.global().zintra_call("cpm.example");
    r.global().play_web_ad();
    r.global().zintra_call("a4g.example");
    r.global().play_web_ad();
    EXPECT_EQ(r.page_calls("cpm_ad_fun"), 1);
    EXPECT_EQ(r.page_calls("a4g_ad_fun"), 1);
}

TEST(PromotionWebAdRouting, WithoutTheListTheFirstProviderPlaysAfterTenSeconds) {
    PromotionGame g(PlatformKind::WebPlayer);
    g.harness->frames(5);
    auto& global = *core::Global::find(g.harness->game());
    // With the list this domain would go to cpm at once; without it the domain has no influence
    // and gd is used.
    global.zintra_call("cpm.example");
    global.play_web_ad();
    EXPECT_TRUE(g.log().contains("json_fail_run_gd_ad"));
    g.harness->run(10.1f);
    const auto& calls = g.harness->app().page_calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "gd_ad_fun"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cpm_ad_fun"), 0);
}

TEST(PromotionWebAdRouting, NothingPlaysOutsideTheWebBuild) {
    PromotionGame g;
    g.harness->frames(5);
    core::Global::find(g.harness->game())->play_web_ad();
    // 25 s outlasts both the 10 s and the 20 s delay seen in the web build, so a schedule started
    // by mistake would show up.
    g.harness->run(25);
    EXPECT_TRUE(g.harness->app().page_calls.empty());
    EXPECT_FALSE(g.log().contains("web_name..."));
}

} // namespace
} // namespace promotion::test
