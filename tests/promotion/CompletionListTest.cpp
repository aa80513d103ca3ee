/*
 * Checks how the completion screen turns a downloaded list of games into clickable icons in the
 * web player. The list and four of its five pictures are served first, then the screen is
 * activated and given frames to load, and last its nodes and the opened page are inspected. List
 * entry i belongs to node game(i + 1).
 */
#include "PromotionGame.hpp"
#include "core/GameComplete.hpp"
#include "engine/Button.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

#include <gtest/gtest.h>

namespace promotion::test {
namespace {

TEST(PromotionCompletionList, FourIconsBecomeButtonsAndAFailedOneIsSkipped) {
    PromotionGame g(platform::PlatformKind::WebPlayer);
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 5; ++i)
        list.push_back({{"Gameurl", "https://games.example/done/" + std::to_string(i)},
                        {"IconUrl", kHost + "/done/" + std::to_string(i) + ".png"}});
    g.web().serve(g.registry().settings.completion_list, list.dump());
    // Picture 2 is left out on purpose, so entry 2 fails to load and game3 has to keep its
    // placeholder.
    for (int i : {0, 1, 3, 4})
        g.web().serve_picture(kHost + "/done/" + std::to_string(i) + ".png", 120, 120);
    g.harness->frame();
    // Read before the screen is activated, as the reference for the untouched sprite.
    const std::string placeholder = g.harness->find("GameComplete/game3")->sprite()->picture;
    g.harness->find("GameComplete")->set_active(true);
    g.harness->frames(12);

    auto* screen = g.harness->component<core::GameComplete>("GameComplete");
    ASSERT_EQ(screen->allGames.size(), 5u);
    EXPECT_FALSE(screen->allGames[0].Icon.empty());
    EXPECT_TRUE(screen->allGames[2].Icon.empty());
    EXPECT_EQ(screen->allGames[0].Icon.pivot.x, 0);
    // 120 pixels at 10 per unit give 12 units.
    EXPECT_FLOAT_EQ(screen->allGames[0].Icon.size_in_units().x, 12) << "10 pixels per unit";
    EXPECT_EQ(g.harness->find("GameComplete/game1")->sprite()->picture,
              screen->allGames[0].Icon.name);
    EXPECT_EQ(g.harness->find("GameComplete/game3")->sprite()->picture, placeholder);
    EXPECT_FALSE(g.harness->find("GameComplete/game3")->get_component<engine::Button>());

    // The skipped entry shifts nothing: game4 still opens entry 3, here through a page script.
    ASSERT_TRUE(g.harness->tap("GameComplete/game4"));
    ASSERT_EQ(g.harness->app().page_scripts.size(), 1u);
    EXPECT_EQ(g.harness->app().page_scripts[0],
              R"(window.open("https://games.example/done/3", "_blank");)");
}

} // namespace
} // namespace promotion::test
