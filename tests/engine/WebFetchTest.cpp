/*
 * Runs a game on simulated web requests and checks when, and whether, an answer reaches the
 * component that asked for it. WebGame sets up the services, the game and one Fetcher; a test
 * tells the simulated web what to serve, asks through the Fetcher and steps the game, during which
 * the answers come in. The callbacks for text write to a journal kept by the game, so its entries
 * can be read in order, and still be read after the component is gone.
 */
#include "engine/WebFetch.hpp"

#include "engine/ClassRegistry.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Node.hpp"
#include "platform/SimulatedAppServices.hpp"
#include "platform/SimulatedWebRequests.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Journal {
    std::vector<std::string> entries;
};

// Fetches on demand and journals its answers, and a delayed call for the frame order.
class Fetcher : public engine::Component {
  public:
    // Gives the method the name under which the tests call it through invoke.
    static void describe(engine::Describe<Fetcher>& d) { d.operation("tick", &Fetcher::tick); }
    void tick() { note("delayed call"); }
    void fetch_text(const std::string& url) {
        // The callback holds a bare this, so it must not run once the component is gone. It relies
        // on the fetch dropping the answers of a destroyed owner, which is what the second test
        // checks.
        fetch.text(*this, url, [this](const platform::WebAnswer& a) {
            note("answer " + a.text + (a.network_error ? "error" : "") + " in frame " +
                 std::to_string(game().frame_count()));
        });
    }
    void note(const std::string& what) { shared<Journal>().entries.push_back(what); }

    engine::WebFetch fetch;
    engine::Picture picture;
};

const engine::ClassRegistry& classes() {
    static const engine::ClassRegistry c = [] {
        engine::ClassRegistry r;
        r.add<Fetcher>("Fetcher");
        return r;
    }();
    return c;
}

struct WebGame {
    WebGame() {
        platform::Services services;
        services.app = std::make_unique<platform::SimulatedAppServices>(
            platform::PlatformKind::Desktop, std::filesystem::temp_directory_path());
        auto w = std::make_unique<platform::SimulatedWebRequests>();
        // Taken before the move: the services, and then the game, own the object from here on, so
        // this pointer is good only while the game lives.
        web = w.get();
        services.web = std::move(w);
        game = std::make_unique<engine::Game>(classes(), std::move(services));
        game->set_root(std::make_unique<engine::Node>(*game, "root"));
        fetcher = game->create_node("fetcher", *game->root()).add_component<Fetcher>();
    }
    std::vector<std::string>& journal() { return game->shared<Journal>().entries; }

    platform::SimulatedWebRequests* web = nullptr;
    std::unique_ptr<engine::Game> game;
    Fetcher* fetcher = nullptr;
};

TEST(EngineWebFetch, AnswersRunInTheWebStageOfALaterFrame) {
    WebGame w;
    w.web->serve("http://feed.test/a", "A");
    // Puts the game at frame 1, so an answer marked with frame 2 proves that it came in the step
    // after the request.
    w.game->step(0.1f); // frame 1
    w.fetcher->fetch_text("http://feed.test/a");
    w.fetcher->fetch_text("http://feed.test/missing");
    w.fetcher->invoke("tick", 0);
    EXPECT_TRUE(w.journal().empty()) << "nothing inside the call that asked";
    w.game->step(0.1f); // frame 2
    EXPECT_EQ(w.journal(), (std::vector<std::string>{"delayed call", "answer A in frame 2",
                                                     "answer error in frame 2"}));
    EXPECT_EQ(w.fetcher->fetch.in_flight(), 0u);
}

TEST(EngineWebFetch, AnAnswerNeverReachesAComponentThatIsGoingOrGone) {
    WebGame w;
    w.web->serve("http://feed.test/a", "A");
    w.web->set_delay_polls(1);
    w.fetcher->fetch_text("http://feed.test/a");
    w.game->step(0.1f);
    w.game->destroy(w.fetcher->node()); // the answer lands in this frame's web stage
    w.game->step(0.1f);
    EXPECT_TRUE(w.journal().empty());

    WebGame later;
    later.web->serve("http://feed.test/a", "A");
    // Slow enough for the node to be freed before any answer is due; the first half has the answer
    // arrive while the node is on its way out.
    later.web->set_delay_polls(3);
    later.fetcher->fetch_text("http://feed.test/a");
    later.game->destroy(later.fetcher->node());
    later.game->step(0.1f); // freed: its requests are cancelled
    EXPECT_EQ(later.web->pending(), 0u);
    // Goes on past the three polls, when the cancelled answer would have arrived.
    for (int i = 0; i < 5; ++i)
        later.game->step(0.1f);
    EXPECT_TRUE(later.journal().empty());
}

TEST(EngineWebFetch, AFetchedPictureIsASpriteOfTheWholeTexture) {
    WebGame w;
    w.web->serve_picture("http://feed.test/icon.png", 120, 80);
    w.web->serve("http://feed.test/page", "not a picture");
    std::vector<engine::Picture> got;
    for (const char* url : {"http://feed.test/icon.png", "http://feed.test/page"})
        w.fetcher->fetch.picture(
            *w.fetcher, url,
            [&got](const platform::WebAnswer&, const engine::Picture& p) { got.push_back(p); });
    w.game->step(0.1f);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, "fetched:1");
    EXPECT_EQ(got[0].pivot.x, 0);
    EXPECT_EQ(got[0].pivot.y, 0);
    // The 120 by 80 pixels measure 12 by 8 units, ten pixels to the unit.
    EXPECT_FLOAT_EQ(got[0].size_in_units().x, 12);
    EXPECT_FLOAT_EQ(got[0].size_in_units().y, 8);
    ASSERT_NE(w.game->pictures().find("fetched:1"), nullptr);
    EXPECT_TRUE(got[1].empty()) << "a text is no picture";

    engine::Node& plain = w.game->create_node("plain", *w.game->root());
    engine::show_picture(plain, got[0]);
    // The node was made without an image; showing the picture adds one, which refers to the
    // picture by its registered name.
    ASSERT_NE(plain.image(), nullptr);
    EXPECT_EQ(plain.image()->picture, "fetched:1");
}

} // namespace
