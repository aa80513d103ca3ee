#include "ads/EMP_Script.hpp"

#include "engine/Game.hpp"
#include "platform/Dialogs.hpp"

namespace ads {

namespace {

platform::Dialogs* dialogs_for(engine::Game& game, const char* operation) {
    platform::Dialogs* dialogs = game.services().dialogs.get();
    if (!dialogs)
        game.log().warning(std::string(operation) + ": this platform shows no dialogs");
    return dialogs;
}

platform::DialogButton logging_button(engine::Game& game, std::string label, std::string line) {
    return {std::move(label), [&game, line = std::move(line)] { game.log().info(line); }};
}

} // namespace

void EMP_Script::describe(engine::Describe<EMP_Script>& d) {
    d.field("store_host", &EMP_Script::store_host)
        .operation("Quit_fun", &EMP_Script::Quit_fun)
        .operation("Rating_Game", &EMP_Script::Rating_Game)
        .operation("Share_Game", &EMP_Script::Share_Game);
}

void EMP_Script::Quit_fun() {
    engine::Game& g = game();
    platform::Dialogs* dialogs = dialogs_for(g, "Quit_fun");
    if (!dialogs)
        return;
    dialogs->three_button("Exit Game", "Do you really want to exit?",
                          {"Yes",
                           [&g] {
                               g.app().quit();
                               g.log().info("Yes Button pressed");
                           }},
                          logging_button(g, "", "Later Button pressed"),
                          logging_button(g, "No", "No Button pressed"));
}

void EMP_Script::Rating_Game() {
    engine::Game& g = game();
    platform::Dialogs* dialogs = dialogs_for(g, "Rating_Game");
    if (!dialogs)
        return;
    dialogs->three_button("Like this game?", "Please rate to support future updates!",
                          {"Rate app",
                           [&g, url = store_page_url()] {
                               g.app().open_url(url);
                               g.log().info("Rate Button pressed");
                           }},
                          logging_button(g, "later", "Later Button pressed"),
                          logging_button(g, "No, thanks", "No Button pressed"));
}

void EMP_Script::Share_Game() {}

std::string EMP_Script::store_page_url() const {
    return store_host + "/store/apps/details?id=" + game().app().application_id();
}

} // namespace ads
