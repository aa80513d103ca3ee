/*
 * On start, looks up Global, keeps it in the class's shared data, hides the inventory and hands
 * this node to Global to end the game.
 */
#include "core/AndroidComplete.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"

namespace core {

void AndroidComplete::describe(engine::Describe<AndroidComplete>& d) {
    d.operation("RequestRating", &AndroidComplete::RequestRating);
}

void AndroidComplete::start() {
    Global* global = Global::find(game());
    // Stored even when null, so a later `RequestRating` finds no Global and returns quietly.
    shared<AndroidCompleteShared>().Global = global;
    if (!global)
        return;
    global->hide("inventory");
    global->end_game_on(node(), kPopupDelay);
}

void AndroidComplete::RequestRating() {
    Global* global = shared<AndroidCompleteShared>().Global.get();
    if (!global)
        return;
    // Logs the same error whether EMP_Script is absent or `try_call` returns false.
    if (!global->EMP_Script || !global->EMP_Script->try_call("Rating_Game"))
        log().error("RequestRating: Global has no EMP_Script to ask for a rating");
}

} // namespace core
