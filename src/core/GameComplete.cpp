#include "core/GameComplete.hpp"

#include "core/Global.hpp"
#include "engine/Log.hpp"

namespace core {

void GameComplete::describe(engine::Describe<GameComplete>& d) {
    d.operation("ItemClicked", &GameComplete::ItemClicked)
        .operation("more_game", &GameComplete::more_game)
        .operation("fb_fun", &GameComplete::fb_fun);
}

void GameComplete::start() {
    Global* found = Global::find(game());
    shared<GameCompleteShared>().Global = found;
    if (!found)
        return;
    read_completion_feed();
    found->end_game_on(node(), kPopupDelay);
}

void GameComplete::read_completion_feed() {
    log().info("GameComplete: the completion feed is not available in this build yet");
}

void GameComplete::ItemClicked(int itemIndex) {
    if (!global())
        return;
    if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= allGames.size()) {
        log().error("GameComplete.ItemClicked: no game " + std::to_string(itemIndex) +
                    " in the completion list (" + std::to_string(allGames.size()) + " games)");
        return;
    }
    global()->open_in_new_window(allGames[static_cast<std::size_t>(itemIndex)].Gameurl);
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
