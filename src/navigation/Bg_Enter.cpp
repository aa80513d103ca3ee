/*
 * Runs what happens when a room comes on screen. Activation looks up Global, sets the two arrows,
 * hands the neighbour numbers to the registry, where the arrow buttons read them, and saves the
 * game. The first frame marks the clues and may ask for banner ads; after that each update asks
 * for a screen capture. The handles to Global and the arrows are shared between rooms, so they
 * hold what the latest room to look them up found.
 */
#include "navigation/Bg_Enter.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "navigation/SeenClues.hpp"

#include <utility>

namespace navigation {

void Bg_Enter::describe(engine::Describe<Bg_Enter>& d) {
    d.field("left_bg_num", &Bg_Enter::left_bg_num)
        .field("right_bg_num", &Bg_Enter::right_bg_num)
        .field("left_bg_rot", &Bg_Enter::left_bg_rot)
        .field("right_bg_rot", &Bg_Enter::right_bg_rot)
        .field("seen_true", &Bg_Enter::seen_true);
}

core::Global* Bg_Enter::take_global() {
    core::Global* global = core::Global::find(game());
    // Stored even when null, so that update then does nothing.
    shared<Bg_EnterShared>().Global = global;
    return global;
}

void Bg_Enter::on_activated() {
    core::Global* global = take_global();
    if (!global)
        return;
    global->test_fun(seen_true, false, "0", 0);
    core::Registry& r = global->registry();
    Bg_EnterShared& arrows = shared<Bg_EnterShared>();
    set_up_arrow(*global, arrows.left_arw, "inventory/left_arw", left_bg_num, left_bg_rot);
    set_up_arrow(*global, arrows.right_arw, "inventory/right_arw", right_bg_num, right_bg_rot);
    // Bgmove reads these two when an arrow is released; without the update the arrows would still
    // lead to the previous room's neighbours.
    r.left_bg_num = left_bg_num;
    r.right_bg_num = right_bg_num;
    r.resume = true;
    // A room that is active in the scene file is shown before Global has read the save file;
    // saving then would write a fresh game over the player's progress.
    if (global->has_started())
        global->SaveGame();
}

void Bg_Enter::set_up_arrow(core::Global& global, engine::Handle<engine::Node>& arrow,
                            const char* path, int target, int rotation) {
    arrow = global.canvas_find(path);
    if (!arrow) {
        log().error("Bg_Enter on " + node().path() + ": the canvas has no arrow \"" + path + "\"");
        return;
    }
    // A press shrinks an arrow to 0.9 of its size, and a cancelled press does not scale it back,
    // so each entry starts from full size.
    arrow->set_local_scale({1, 1, 1});
    arrow->set_active(target != 0);
    // A hidden arrow keeps its old rotation; the next room that uses it sets its own.
    if (target != 0)
        arrow->set_local_euler({0, 0, static_cast<float>(rotation)});
}

void Bg_Enter::start() {
    core::Global* global = take_global();
    if (!global)
        return;
    core::Registry& r = global->registry();
    r.resume = true;
    SeenClues::mark(*global, seen_true, "Bg_Enter on " + node().path());
    // Bg_Entered is tested before it is set below, so of the rooms started while it stays set,
    // only the first asks for the banner.
    if (!r.Bg_Entered && game().app().platform() == platform::PlatformKind::Android)
        global->call_ad_controller("ShowBannerAds");
    r.Bg_Entered = true;
}

void Bg_Enter::update() {
    if (core::Global* global = shared<Bg_EnterShared>().Global.get())
        ask_for_capture(*global);
}

void Bg_Enter::ask_for_capture(core::Global& global) {
    if (global.MyScreenShot && global.MyScreenShot->try_call("Capture"))
        return;
    // Asked every frame: a scene without the capture component is reported once per game.
    bool& reported = shared<Bg_EnterShared>().capture_missing_reported;
    if (reported)
        return;
    reported = true;
    log().warning("Bg_Enter on " + node().path() +
                  ": Global.MyScreenShot carries no MyScreenShot; the room is not captured");
}

std::vector<engine::SceneProblem> Bg_Enter::lint_problems() const {
    std::vector<engine::SceneProblem> problems;
    for (std::string& message : SeenClues::problems(seen_true))
        problems.push_back({"", node().path(), "Bg_Enter.seen_true", std::move(message)});
    // The arrows lead to the canvas child Bg<N>, which must be there.
    engine::NodeRef canvas = node().get();
    // The topmost ancestor is taken as the canvas; a room without a parent stands for it itself.
    while (canvas->parent())
        canvas = canvas->parent();
    for (const auto& [field, room] : {std::pair{"Bg_Enter.left_bg_num", left_bg_num},
                                      std::pair{"Bg_Enter.right_bg_num", right_bg_num}})
        if (room != 0 && !canvas->child("Bg" + std::to_string(room)))
            problems.push_back({"", node().path(), field,
                                "the canvas has no room \"Bg" + std::to_string(room) + "\""});
    return problems;
}

} // namespace navigation
