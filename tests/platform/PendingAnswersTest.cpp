// The answers a set of web requests owes: each runs once, at the poll after it finished,
// never once cancelled, and answers may start or cancel requests while they run.

#include "platform/PendingAnswers.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::PendingAnswers;
using platform::WebAnswer;

// Marks the answer as finished with status 200 and leaves network_error at its default, so the
// callbacks can tell it from a refused request.
WebAnswer done_with(const std::string& text) {
    WebAnswer a;
    a.done = true;
    a.status = 200;
    a.text = text;
    return a;
}

TEST(PlatformPendingAnswers, EachAnswerRunsOnceAtTheNextRunAndNeverOnceCancelled) {
    PendingAnswers answers;
    std::vector<std::string> ran;
    // One callback serves all three requests, so the order of the texts in ran shows which answers
    // ran and when.
    const auto keep = [&](const WebAnswer& a) {
        ran.push_back(a.network_error ? "error" : a.text);
    };
    const auto first = answers.add(keep);
    const auto second = answers.add(keep);
    const auto third = answers.add(keep);
    EXPECT_EQ(answers.size(), 3u);

    answers.finish(first, done_with("one"));
    answers.finish(third, done_with("three"));
    EXPECT_TRUE(ran.empty()) << "nothing runs before the run";
    // The third answer has already finished, but it has not run yet and can still be cancelled.
    EXPECT_TRUE(answers.cancel(third));
    EXPECT_FALSE(answers.cancel(third)) << "a cancelled answer is no longer owed";
    // The second answer is handed directly to run(), while the first was stored by finish(). Both
    // go out in the same run, the stored one first.
    answers.run({{second, done_with("two")}});
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(answers.size(), 0u);

    // The id is no longer owed, so a second finish for it is dropped and the next run adds
    // nothing.
    answers.finish(first, done_with("again"));
    answers.run();
    EXPECT_EQ(ran.size(), 2u) << "an answer that ran is not owed twice";
}

TEST(PlatformPendingAnswers, OnlyHttpAddressesGoOutAndTheOthersAreRefusedAtTheNextRun) {
    PendingAnswers answers;
    std::vector<WebAnswer> ran;
    // The scheme is matched without regard to case. These two requests stay owed but unanswered,
    // which is why only four answers are counted later.
    for (const char* url : {"http://a.example/x", "HTTPS://a.example/x"}) {
        const auto id = answers.add([&](const WebAnswer& a) { ran.push_back(a); });
        EXPECT_FALSE(answers.refuse_unless_http(id, url)) << url;
    }
    // Covers two other schemes, an address with no scheme and an empty one. Each is refused, but
    // its callback has to wait for the next run.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "a.example/x", ""}) {
        const auto id = answers.add([&](const WebAnswer& a) { ran.push_back(a); });
        EXPECT_TRUE(answers.refuse_unless_http(id, url)) << url;
    }
    EXPECT_TRUE(ran.empty()) << "a refusal is answered later, never inside the request";
    answers.run();
    ASSERT_EQ(ran.size(), 4u);
    for (const WebAnswer& a : ran) {
        EXPECT_TRUE(a.network_error);
        EXPECT_FALSE(a.done);
    }
}

TEST(PlatformPendingAnswers, AnAnswerMayCancelALaterOneOrStartANewRequest) {
    PendingAnswers answers;
    std::vector<std::string> ran;
    // Both ids are declared before the callbacks that capture them by reference. The first
    // callback reads later only when it runs, after the id has been assigned below.
    PendingAnswers::Id later = 0, started = 0;
    const auto first = answers.add([&](const WebAnswer&) {
        ran.push_back("first");
        // The later answer has finished and is due in this same run, yet cancelling it before its
        // turn must still stop it.
        answers.cancel(later);
        started = answers.add([&](const WebAnswer&) { ran.push_back("started"); });
        // Finished while a run is under way, this answer waits for the next one. A callback that
        // keeps starting requests therefore cannot hold a single run open forever.
        answers.finish(started, done_with(""));
    });
    later = answers.add([&](const WebAnswer&) { ran.push_back("later"); });
    answers.finish(first, done_with(""));
    answers.finish(later, done_with(""));
    answers.run();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(answers.owed(started));
    answers.run();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "started"}));
}

} // namespace
