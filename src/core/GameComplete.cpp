/*
 * Ends the game when the completion screen starts, then fills the screen with promoted games. The
 * list is fetched first and its icons follow one at a time, each answer starting the next request.
 * Clicks come back through operation names with an index into allGames, and links are opened
 * through the shared Global.
 */
#include "core/GameComplete.hpp"

#include "core/Global.hpp"
#include "core/JsonHelper.hpp"
#include "engine/Button.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"

namespace core {

void GameComplete::describe(engine::Describe<GameComplete>& d) {
    d.operation("ItemClicked", &GameComplete::ItemClicked)
        .operation("more_game", &GameComplete::more_game)
        .operation("fb_fun", &GameComplete::fb_fun);
}

void GameComplete::start() {
    Global* found = Global::find(game());
    // Stored before the null test, so that global() gives the click handlers the same answer; each
    // of them tests it again.
    shared<GameCompleteShared>().Global = found;
    if (!found)
        return;
    read_completion_feed();
    found->end_game_on(node(), kPopupDelay);
}

void GameComplete::read_completion_feed() {
    fetch_.text(*this, global()->registry().settings.completion_list,
                [this](const platform::WebAnswer& answer) {
                    if (answer.network_error || !answer.done)
                        return;
                    allGames = JsonHelper::GetArray<Game>(answer.text);
                    fetch_icon(0);
                });
}

void GameComplete::fetch_icon(int index) {
    // Ends the chain after four icons or at the end of a shorter list: with two entries, index 2
    // stops it.
    if (index >= kIconCount || static_cast<std::size_t>(index) >= allGames.size())
        return;
    const std::string& url = allGames[static_cast<std::size_t>(index)].IconUrl;
    fetch_.picture(*this, url,
                   [this, index](const platform::WebAnswer&, const engine::Picture& icon) {
                       if (!icon.empty())
                           show_icon(index, icon);
                       // Runs after an empty picture as well, so one failed icon does not hold up
                       // the ones behind it.
                       fetch_icon(index + 1);
                   });
}

void GameComplete::show_icon(int index, const engine::Picture& icon) {
    allGames[static_cast<std::size_t>(index)].Icon = icon;
    // Children count from 1 and entries from 0: entry 2 is shown on "game3".
    engine::NodeRef place = node().child("game" + std::to_string(index + 1));
    if (!place) {
        log().error(node().path() + " has no child \"game" + std::to_string(index + 1) + "\"");
        return;
    }
    engine::show_picture(*place, icon);
    // A button already on the place is reused, and its target, operation and argument are
    // overwritten.
    auto* button = place->get_component<engine::Button>();
    if (!button)
        button = place->add_component<engine::Button>();
    if (!button)
        return;
    button->target = node().get();
    button->operation = "ItemClicked";
    button->argument = static_cast<float>(index);
}

void GameComplete::ItemClicked(int itemIndex) {
    if (!global())
        return;
    // The index comes from a button's argument, so it is checked against the list before use.
    if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= allGames.size()) {
        log().error("GameComplete.ItemClicked: no game " + std::to_string(itemIndex) +
                    " in the completion list (" + std::to_string(allGames.size()) + " games)");
        return;
    }
    const std::string& url = allGames[static_cast<std::size_t>(itemIndex)].Gameurl;
    // The address comes from the fetched list, and open_in_new_window does not look at the scheme
    // itself.
    if (global()->accept_link(url))
        global()->open_in_new_window(url);
}

void GameComplete::more_game() {
    if (global())
        global()->open_in_new_window(global()->registry().maker_portal);
}

void GameComplete::fb_fun() {
    if (global())
        global()->open_in_new_window(global()->registry().maker_social_page);
}

Global* GameComplete::global() const {
    return shared<GameCompleteShared>().Global.get();
}

} // namespace core
