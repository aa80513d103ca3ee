/*
 * Runs the curl request backend against a real HTTP server on the loopback interface. The fixture
 * registers one route for each kind of behaviour, starts the server and then polls, since answers
 * are delivered from poll() and not from get(). The tests separate done responses, which include
 * error statuses, from network errors, and check that requests run side by side and can be
 * cancelled.
 */
#include "backends/curl/CurlWebRequests.hpp"

#include "LoopbackServer.hpp"
#include "backends/pictures/SdlPictureDecoder.hpp"

#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace promotion::test {
namespace {

using platform::WebAnswer;
using platform::WebKind;

const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"><rect width="64" height="32" fill="#f00"/></svg>)";

// gtest builds a new fixture for each test, so each has its own server, port and request queue.
class CurlWebRequestsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& s = loopback.server;
        s.Get("/text", [](const auto&, auto& res) { res.set_content("hello", "text/plain"); });
        // An error status with a body: a done response when asked for as text, a failure when
        // asked for as a picture.
        s.Get("/missing", [](const auto&, auto& res) {
            res.status = 404;
            res.set_content("{\"error\": 404}", "application/json");
        });
        s.Get("/hop", [](const auto&, auto& res) { res.set_redirect("/text"); });
        // Redirects to itself, so only the client's own limit can end it.
        s.Get("/loop", [](const auto&, auto& res) { res.set_redirect("/loop"); });
        s.Get("/garbage", [](const auto&, auto& res) {
            res.set_content(std::string(3 * 1024 * 1024, '#'), "application/json");
        });
        // Sends nothing at all for 900 ms, unlike the drip below, which keeps the connection busy.
        s.Get("/silence", [](const auto&, auto& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(900));
            res.set_content("too late", "text/plain");
        });
        // One byte about every 40 ms. The offset counts the bytes already sent, so it first
        // exceeds 20 on the 22nd call and the whole body would take about 880 ms. Returning true
        // keeps the provider going; done() ends the body.
        s.Get("/drip", [](const auto&, auto& res) {
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, auto& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
                sink.write("x", 1);
                if (offset > 20)
                    sink.done();
                return true;
            });
        });
        s.Get("/picture.svg",
              [](const auto&, auto& res) { res.set_content(kSvg, "image/svg+xml"); });
        // Starts with the PNG signature, so a check of the first bytes alone would accept it; only
        // decoding shows that it is broken.
        s.Get("/broken.png", [](const auto&, auto& res) {
            res.set_content("\x89PNG\r\n\x1a\nnot really", "image/png");
        });
        base = loopback.start();
    }

    // Polls, as the game does every frame, until the answer came or 30 s passed: every request
    // here ends within about a second by its limits, and the margin is for a machine loaded with
    // sanitized builds, where decoding a picture has taken over 5 s.
    std::optional<WebAnswer> fetch(const std::string& path, WebKind kind = WebKind::Text) {
        std::optional<WebAnswer> got;
        web.get(base + path, kind, [&got](const WebAnswer& a) { got = a; });
        EXPECT_FALSE(got) << "never answered inside get";
        poll_until([&] { return got.has_value(); });
        return got;
    }
    // Gives up silently at the deadline, so callers have to check for themselves that the answer
    // came.
    template <class Done> void poll_until(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            web.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Declared before the client, and so destroyed after it: the server is still there while the
    // client shuts down.
    LoopbackServer loopback;
    std::string base;
    // Tight limits keep the overstepping routes short. The last value, 1024 * 1024, is a third of
    // the body that /garbage sends.
    curl_backend::CurlWebRequests web{std::make_unique<pictures::SdlPictureDecoder>(),
                                      curl_backend::CurlLimits{1000, 300, 3, 1024 * 1024}};
};

TEST_F(CurlWebRequestsTest, AnswersAndErrorStatusesAreDoneResponses) {
    struct Case {
        const char* path;
        long status;
        const char* text;
    };
    // The redirect is followed to its end, so /hop reports the 200 and text of its target and not
    // the redirect status.
    for (const Case& c : {Case{"/text", 200, "hello"}, Case{"/missing", 404, "{\"error\": 404}"},
                          Case{"/hop", 200, "hello"}}) {
        const auto a = fetch(c.path);
        ASSERT_TRUE(a) << c.path;
        EXPECT_FALSE(a->network_error) << c.path;
        EXPECT_TRUE(a->done) << c.path;
        EXPECT_EQ(a->status, c.status) << c.path;
        EXPECT_EQ(a->text, c.text) << c.path;
    }
}

TEST_F(CurlWebRequestsTest, OverstepsEndAsNetworkErrors) {
    for (const char* path : {"/loop", "/garbage", "/silence", "/drip"}) {
        const auto a = fetch(path);
        ASSERT_TRUE(a) << path << " was never answered";
        EXPECT_TRUE(a->network_error) << path;
        EXPECT_FALSE(a->done) << path;
        EXPECT_TRUE(a->text.empty()) << path;
        EXPECT_EQ(a->error.find(base), std::string::npos) << "no address in the error";
    }
}

TEST_F(CurlWebRequestsTest, ASlowFeedEndsAloneWhileAnotherAnswers) {
    // Both callbacks write to these locals, so the test polls until the slow request has ended
    // too.
    std::optional<WebAnswer> slow, quick;
    web.get(base + "/drip", WebKind::Text, [&](const WebAnswer& a) { slow = a; });
    web.get(base + "/text", WebKind::Text, [&](const WebAnswer& a) { quick = a; });
    poll_until([&] { return quick.has_value(); });
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->text, "hello");
    EXPECT_FALSE(slow) << "the drip is still running when the quick one is answered";
    poll_until([&] { return slow.has_value(); });
    ASSERT_TRUE(slow);
    EXPECT_TRUE(slow->network_error);
}

TEST_F(CurlWebRequestsTest, PicturesAreMeasuredAndBrokenOnesFail) {
    const auto good = fetch("/picture.svg", WebKind::Picture);
    ASSERT_TRUE(good);
    EXPECT_FALSE(good->network_error);
    EXPECT_EQ(good->picture.width, 64);
    EXPECT_EQ(good->picture.height, 32);
    ASSERT_TRUE(good->picture.bytes);
    // The picture carries the bytes as they were sent, next to the measured size.
    EXPECT_EQ(*good->picture.bytes, kSvg);
    for (const char* path : {"/broken.png", "/missing", "/text"}) {
        const auto bad = fetch(path, WebKind::Picture);
        ASSERT_TRUE(bad) << path;
        EXPECT_TRUE(bad->network_error) << path;
        EXPECT_FALSE(bad->picture.bytes) << path;
    }
}

TEST_F(CurlWebRequestsTest, OnlyHttpAndHttpsAddressesAreFetched) {
    for (const char* url :
         {"file:///etc/hostname", "javascript:alert(1)", "ftp://127.0.0.1/x", ""}) {
        std::optional<WebAnswer> got;
        web.get(url, WebKind::Text, [&got](const WebAnswer& a) { got = a; });
        // A single poll is enough, because a refused address is answered without waiting for any
        // network traffic.
        web.poll();
        ASSERT_TRUE(got) << url;
        EXPECT_TRUE(got->network_error) << url;
        EXPECT_TRUE(got->text.empty()) << url;
    }
}

TEST_F(CurlWebRequestsTest, ACancelledRequestIsNeverAnswered) {
    bool cancelled_answered = false;
    std::optional<WebAnswer> other;
    const auto id = web.get(base + "/text", WebKind::Text,
                            [&](const WebAnswer&) { cancelled_answered = true; });
    // Serves as the clock: it needs a redirect and a second request, so by its answer the
    // cancelled one, asked for earlier, would have been answered as well.
    web.get(base + "/hop", WebKind::Text, [&](const WebAnswer& a) { other = a; });
    web.cancel(id);
    poll_until([&] { return other.has_value(); });
    EXPECT_TRUE(other);
    EXPECT_FALSE(cancelled_answered);
    // Cancelling also takes the request off the pending count, not just its callback.
    EXPECT_EQ(web.pending(), 0u);
}

} // namespace
} // namespace promotion::test
