/*
 * Runs the title screen: its start sets up the resume button, score, progress bar and games popup,
 * and the button operations lead into the game or the instructions. Everything goes through the
 * shared Global handle that start fills in. The public operations check that handle, and the
 * private helpers rely on that check. Play and Resume share one entry into the first room and
 * differ in what happens before and after it.
 */
#include "core/Title.hpp"

#include "core/Custom_Script.hpp"
#include "core/FinalPlace.hpp"
#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "platform/PlatformKind.hpp"

namespace core {

using platform::PlatformKind;

namespace {

// Searches depth first, a node's own components before its children, and returns the first place
// whose ending was reached, or null.
FinalPlace* reached_final_place(engine::NodeRef node) {
    for (const auto& component : node.components())
        if (auto* place = dynamic_cast<FinalPlace*>(component.get());
            place && place->ending_reached())
            return place;
    for (engine::NodeRef child : node.children())
        if (FinalPlace* place = reached_final_place(*child))
            return place;
    return nullptr;
}

} // namespace

void Title::describe(engine::Describe<Title>& d) {
    d.operation("play_fun", &Title::play_fun)
        .operation("resume_fun", &Title::resume_fun)
        .operation("inst_fun", &Title::inst_fun)
        .operation("alert_cancel_fun", &Title::alert_cancel_fun)
        .operation("MouseDown", &Title::MouseDown);
}

void Title::start() {
    state().Global = Global::find(game());
    if (!state().Global)
        return;
    offer_resume();
    // The score is drawn anew each time the title opens and never saved.
    state().Global->registry().Score = game().random().range(5000, 15000);
    Global& global = *state().Global;
    if (auto* custom = global.on<core::Custom_Script>(global.Custom_Script))
        custom->set_cursor(0);
    show_progress_bar();
    park_games_popup();
}

// With no game in progress there is nothing to warn about, so the warning counts as already given.
void Title::offer_resume() {
    const bool in_progress = state().Global->registry().resume;
    state().Global->show("Title/Play_Page/Resume", in_progress);
    if (!in_progress)
        state().alert_display = true;
}

void Title::show_progress_bar() {
    state().Global->show("Title/ProgressBar", game().app().platform() == PlatformKind::Android);
}

void Title::park_games_popup() {
    Global& global = *state().Global;
    engine::NodeRef popup = global.canvas_find("Game_Popup");
    if (!popup) {
        global.show("Game_Popup"); // logs the missing node
        return;
    }
    // The popup is made active and moved to local height 800 before the carousel gets its call.
    popup->set_active(true);
    game().tweens().move_local_y(*popup, 800, 0);
    global.call_carousel("pos_set");
}

void Title::play_fun() {
    if (!state().Global)
        return;
    if (game().app().platform() == PlatformKind::WebPlayer)
        state().Global->play_web_ad();
    // The reset must come before the room is entered, because entering saves: the other order
    // would save the old progress.
    state().Global->ResetData();
    enter_first_room();
}

void Title::resume_fun() {
    if (!state().Global)
        return;
    if (game().app().platform() == PlatformKind::WebPlayer)
        state().Global->play_web_ad();
    enter_first_room();
    // The search runs after the room is shown, so a replayed ending starts on top of the entered
    // game.
    if (FinalPlace* place = reached_final_place(*game().root())) {
        log().info("resume: the ending was under way; it plays again");
        place->resume_ending();
    }
}

void Title::enter_first_room() {
    Global& global = *state().Global;
    global.hide("Title");
    // Showing Bg1 enters room 1, which saves.
    for (const char* path : {"Menu", "Bg1", "black", "inventory", "inventory/Boxes"})
        global.show(path);
    global.Play_Sound("Bg_snd");
}

void Title::inst_fun() {
    if (!state().Global)
        return;
    Global& global = *state().Global;
    // With a game in progress the first press shows the alert and sets the flag; the second opens
    // the instructions. Cancelling the alert leaves the flag set.
    if (state().alert_display) {
        global.show("Title/inst");
        global.hide("Title/Play_Page");
        return;
    }
    state().alert_display = true;
    global.show("Title/Play_Page/Alert");
}

void Title::alert_cancel_fun() {
    if (state().Global)
        state().Global->hide("Title/Play_Page/Alert");
}

void Title::MouseDown() {
    if (platform::ScreenCapture* capture = game().services().screen_capture.get())
        capture->capture_to_file("SomeLevel");
    else
        log().info("MouseDown: this platform captures no screen for \"SomeLevel\"");
}

} // namespace core
