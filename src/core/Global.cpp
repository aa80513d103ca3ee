/*
 * Runs the game-wide services around one shared Registry: start-up, canvas nodes found by path,
 * saving, links, sound, the test overlay, ads and the games popup. start() restores progress
 * before the title is shown; update() then collects save results and matches the view buttons to
 * the Registry's flags. Progress leaves the Registry through SaveGame and a SaveWriter and returns
 * through load_or_restore. Inventory work and web ads are passed to other objects when these are
 * present, and logged otherwise. Delayed steps are invoked by operation name.
 */
#include "core/Global.hpp"

#include "core/AudioManager.hpp"
#include "core/Custom_Script.hpp"
#include "core/InventoryOperations.hpp"
#include "core/StuckHint.hpp"
#include "core/WebAdLink.hpp"
#include "core/save/SaveError.hpp"
#include "engine/ClassInfo.hpp"
#include "engine/ClassRegistry.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

#include <cstdio>
#include <system_error>
#include <utility>

namespace core {

using platform::PlatformKind;

// The strings are the names by which operations are asked for: invoke() in this class uses
// "popup_open", "save_notice_hide" and "ad_alert_hide". A string here and the strings that ask for
// it must change together.
void Global::describe(engine::Describe<Global>& d) {
    d.field("walkthrough", &Global::walkthrough)
        .field("youtube", &Global::youtube)
        .field("android", &Global::android)
        .field("instruction", &Global::instruction)
        .field("testing", &Global::testing)
        .field("Canvas", &Global::Canvas)
        .field("MyScreenShot", &Global::MyScreenShot)
        .field("zoom_container", &Global::zoom_container)
        .field("Zoom_Touch", &Global::Zoom_Touch)
        .field("box_add", &Global::box_add)
        .field("EMP_Script", &Global::EMP_Script)
        .field("My_Ads", &Global::My_Ads)
        .field("iBox", &Global::iBox)
        .field("obj_coll_eff", &Global::obj_coll_eff)
        .field("BlueStar_eff", &Global::BlueStar_eff)
        .field("Boxes", &Global::Boxes)
        .field("Custom_Script", &Global::Custom_Script)
        .field("inst_txt", &Global::inst_txt)
        .field("tween_mc", &Global::tween_mc)
        .field("testing_mc", &Global::testing_mc)
        .field("Prefab_Move_effect", &Global::Prefab_Move_effect)
        .field("game_type", &Global::game_type)
        .operation("mouse_enab_fun", &Global::mouse_enab_fun)
        .operation("shake_effect", &Global::shake_effect)
        .operation("SaveGame", &Global::SaveGame)
        .operation("LoadGame", &Global::LoadGame)
        .operation("ResetData", &Global::ResetData)
        .operation("save_notice_hide", &Global::save_notice_hide)
        .operation("testing_disable", &Global::testing_disable)
        .operation("box_change_fun", &Global::box_change_fun)
        .operation("up_arw_fun", &Global::up_arw_fun)
        .operation("down_arw_fun", &Global::down_arw_fun)
        .operation("i_box_move_enab_fun", &Global::i_box_move_enab_fun)
        .operation("iobj_remove_fun", &Global::iobj_remove_fun)
        .operation("iobj_remove_global", &Global::iobj_remove_global)
        .operation("skip_adfun", &Global::skip_adfun)
        .operation("skip_ad_alert_show", &Global::skip_ad_alert_show)
        .operation("ad_alert_hide", &Global::ad_alert_hide)
        .operation("check_website", &Global::check_website)
        .operation("play_web_ad", &Global::play_web_ad)
        .operation("gd_ads_calling", &Global::gd_ads_calling)
        .operation("popup_open", &Global::popup_open)
        .operation("ShowRewardedAds", &Global::ShowRewardedAds);
}

// Gives null, with an error logged, when there is no root or the root has no Global. Callers must
// test the result, as GameComplete::start does.
Global* Global::find(engine::Game& game) {
    Global* global = game.root() ? engine::NodeRef(game.root()).get_component<Global>() : nullptr;
    if (!global)
        game.log().error("the scene root carries no Global");
    return global;
}

Registry& Global::registry(engine::Game& game) {
    return game.shared<Registry>();
}

Registry& Global::registry() const {
    return game().shared<Registry>();
}

// Paths are relative to the canvas; without a Canvas handle the search starts at Global's own
// node. A missing node is not logged here, so callers decide whether it matters.
engine::NodeRef Global::canvas_find(std::string_view path) const {
    engine::NodeRef canvas = Canvas ? Canvas.get() : node().get();
    return canvas->find(path);
}

// Meant for nodes the scene must have, since a missing one is an error in the log. Code for which
// a node is optional calls canvas_find and tests the result, as popup_open does.
bool Global::show(std::string_view path, bool shown) const {
    engine::NodeRef target = canvas_find(path);
    if (!target) {
        log().error("the scene has no node \"" + std::string(path) + "\" below the canvas");
        return false;
    }
    target->set_active(shown);
    return true;
}

void Global::write_score(engine::NodeRef screen) const {
    engine::NodeRef label = screen.child("Score");
    if (!label || !label->text()) {
        log().error(screen.path() + " has no text label \"Score\"");
        return;
    }
    label->text()->text = std::to_string(registry().Score);
}

void Global::show_completion_screen() {
    Registry& r = registry();
    for (const char* name : {"Box", "complete", "inventory"})
        hide(name);
    // The view names are built from the current numbers: with current_bg 3 and current_zoom 12,
    // "Bg3" and "zoom12" are hidden.
    hide("Bg" + std::to_string(r.current_bg));
    if (zoom_container)
        for (const std::string& name :
             {std::string("bg"), std::string("ibg"), std::string("zoom_close"),
              "zoom" + std::to_string(r.current_zoom),
              "inner" + std::to_string(r.current_inner_num)})
            if (engine::NodeRef view = zoom_container->child(name))
                view->set_active(false);
    // Both flags must be cleared along with the views. popup_open keeps postponing itself while
    // either is set, and keep_view_buttons_in_step would show the close button again on the next
    // frame.
    r.zoom = false;
    r.inner_open = false;
    show(game().app().platform() == PlatformKind::Android ? "AndroidComplete" : "GameComplete");
    r.mouse_enabled = true;
}

void Global::end_game_on(engine::NodeRef screen, float popup_delay) {
    write_score(screen);
    // Cleared before SaveGame, so that the saved progress no longer marks a game to resume.
    registry().resume = false;
    SaveGame();
    hide("Menu");
    // The popup follows after the screen's own delay, 2 seconds for GameComplete. popup_open may
    // postpone itself further.
    invoke("popup_open", popup_delay);
}

namespace {

// The address as a script string literal: nothing in it can end the literal or the script.
// U+2028 and U+2029 end a line inside older script engines' string literals.
std::string script_literal(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // Each of these two characters is three bytes in UTF-8, matched as a group and replaced by
        // its escape; the extra step of 2 skips the remaining bytes. Near the end of the text
        // compare sees fewer than three bytes and does not match.
        if (text.compare(i, 3, "\xE2\x80\xA8") == 0 || text.compare(i, 3, "\xE2\x80\xA9") == 0) {
            out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else if (c == '"' || c == '\'' || c == '\\') {
            out += '\\';
            // The backslash is escaped like the quotes; otherwise one at the end of the text would
            // escape the closing quote and leave the literal open.
            out += c;
        } else if (byte < 0x20 || c == '<' || c == '>') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

// Quotes the address but does not check its scheme; a caller whose address comes from outside the
// game calls accept_link first.
void Global::open_in_new_window(const std::string& url) {
    game().app().page_script("window.open(" + script_literal(url) + ", \"_blank\");");
}

namespace {

bool http_or_https(const std::string& url) {
    // Without a colon the whole text lands in scheme, so a bare "http" would match the name; the
    // separate test for the colon refuses it.
    std::string scheme = url.substr(0, url.find(':'));
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return url.find(':') != std::string::npos && (scheme == "http" || scheme == "https") &&
           url.compare(scheme.size(), 3, "://") == 0;
}

} // namespace

bool Global::accept_link(const std::string& url) const {
    if (http_or_https(url))
        return true;
    // The refused address is logged in its escaped form, so line breaks or control characters in
    // it cannot distort the log.
    log().warning("a link that is not an http or https address is ignored: " + script_literal(url));
    return false;
}

bool Global::open_link(const std::string& url) {
    if (!accept_link(url))
        return false;
    // In the web player the link opens through a script on the host page; elsewhere the
    // application opens it. The result tells whether the address was accepted, not whether a
    // window appeared.
    if (game().app().platform() == PlatformKind::WebPlayer)
        open_in_new_window(url);
    else
        game().app().open_url(url);
    return true;
}

// An index out of range reads as false, and set_flag drops the write; both log an error in which
// `what` names the flag list or caller. A wrong index in the game data therefore cannot touch
// memory beyond the flags.
bool Global::flag(const Flags& flags, int index, std::string_view what) const {
    if (!Registry::in_range(index)) {
        log().error(std::string(what) + ": index " + std::to_string(index) +
                    " is outside 0 to 104; ignored");
        return false;
    }
    return flags[static_cast<std::size_t>(index)];
}

void Global::set_flag(Flags& flags, int index, std::string_view what, bool value) const {
    if (!Registry::in_range(index)) {
        log().error(std::string(what) + ": index " + std::to_string(index) +
                    " is outside 0 to 104; ignored");
        return;
    }
    flags[static_cast<std::size_t>(index)] = value;
}

// --- start-up ---------------------------------------------------------------------------

void Global::start() {
    fit_canvas();
    hide_bar_until_play();
    write_instruction();
    // Comes before box_change_fun, so the inventory layer starts from the restored progress in the
    // Registry.
    restore_or_create_save();
    if (testing)
        show("Title/Test_Btn");
    write_version();
    show_title();
    box_change_fun();
    const PlatformKind platform = game().app().platform();
    if (platform == PlatformKind::WebPlayer) {
        check_website(0);
        return;
    }
    if (platform == PlatformKind::Android)
        hide_android_links();
}

void Global::fit_canvas() {
    // Phones are held in landscape at many widths: Android keeps the height, the rest the width.
    game().canvas().match = game().app().platform() == PlatformKind::Android ? 1.0f : 0.0f;
}

void Global::hide_bar_until_play() {
    // The resting position of the bar is recorded before the bar is hidden, for code that moves it
    // later.
    if (engine::NodeRef box = canvas_find("Box"))
        registry().ibox_pos = box->local_position();
    hide("Box");
    hide("inventory");
}

void Global::write_instruction() {
    if (inst_txt && inst_txt->text())
        inst_txt->text()->text = instruction;
    else
        log().error("Global: inst_txt is missing or has no text label");
}

void Global::write_version() {
    if (engine::NodeRef version = canvas_find("Title/version"); version && version->text())
        version->text()->text = registry().current_version;
    else
        log().error("the scene has no text label \"Title/version\" below the canvas");
}

void Global::restore_or_create_save() {
    const SaveFile file = save_file();
    file.remove_stale_temporaries();
    // The previous generation alone counts as a save: if the main file is gone, load_or_restore
    // goes on to that one instead of starting afresh.
    if (!file.exists() && !file.previous().exists()) {
        log().info("save file not exist");
        SaveGame();
        return;
    }
    if (load_or_restore(file)) {
        log().info("load game");
        return;
    }
    // Neither generation could be read, so the current state of the Registry becomes the new save.
    // If the unreadable file could not be moved aside, saving_blocked_ makes this call do nothing.
    SaveGame();
}

void Global::show_title() {
    hide("black");
    show("Title");
}

void Global::hide_android_links() {
    hide("inventory/Web_logo");
    hide("inventory/Android_link");
}

// --- every frame ------------------------------------------------------------------------

void Global::update() {
    // Asked on each frame because a save may finish after SaveGame has returned; its result would
    // otherwise wait for the next save or flush.
    report_save_outcome();
    keep_view_buttons_in_step();
    const Registry& r = registry();
    if (r.Bg_Entered)
        if (engine::NodeRef ita = canvas_find("My_Ads/My_Ita"))
            ita->set_active(false);
    if (game().input().key_went_down(engine::Key::Escape))
        open_exit_dialog();
}

void Global::keep_view_buttons_in_step() {
    const Registry& r = registry();
    engine::NodeRef popup_button = canvas_find("inventory/pop_up_btn");
    engine::NodeRef close = zoom_container ? zoom_container->child("zoom_close") : nullptr;
    // Either kind of view, zoom or inner, counts as open. The popup button and the close button
    // depend on it in opposite ways, so they are not shown together.
    const bool view_open = r.zoom || r.inner_open;
    if (popup_button)
        popup_button->set_active(!view_open && r.Bg_Entered && r.popup_loaded && !testing);
    if (!close)
        return;
    if (view_open)
        close->set_local_scale({100, 100, 1});
    close->set_active(view_open);
}

void Global::open_exit_dialog() {
    // try_call answers false when the object does not carry out the operation, which is logged
    // just like a missing object.
    if (!EMP_Script || !EMP_Script->try_call("Quit_fun"))
        log().error("Quit_fun: Global has no EMP_Script to ask before leaving");
}

// --- shared operations ------------------------------------------------------------------

bool Global::condition_check(int val1, int val2) const {
    // An empty range has nothing left to be hit, so it counts as fulfilled whatever val1 is.
    if (val2 <= 0)
        return true;
    // Subtracting from kFlagCount avoids the sum val1 + val2, which could overflow for a huge
    // val2. The range test on val1 comes first and keeps the subtraction itself within bounds.
    // Starting at 100, a count of 5 ends on flag 104, the last one.
    if (!Registry::in_range(val1) || val2 > kFlagCount - val1) {
        log().error("condition_check(" + std::to_string(val1) + ", " + std::to_string(val2) +
                    "): the range leaves 0 to 104; ignored");
        return false;
    }
    const Flags& hits = registry().hit_arr;
    for (int i = val1; i < val1 + val2; ++i)
        if (!hits[static_cast<std::size_t>(i)])
            return false;
    return true;
}

void Global::shake_effect() {
    engine::NodeRef canvas = Canvas ? engine::NodeRef(Canvas) : node();
    game().tweens().shake_position(canvas, 0.5f, {0.1f, 0.1f, 0}, 10, 90, true);
    game().app().vibrate();
}

void Global::open_eff_fun(engine::NodeRef at) {
    // Inside Global the plain name Custom_Script means the handle, which hides the class of that
    // name; hence the core:: in the template argument.
    if (auto* custom = on<core::Custom_Script>(Custom_Script))
        custom->play_effect(custom->open_eff.get(), at);
    else
        log().error("open_eff_fun: Global has no Custom_Script");
}

void Global::obj_col_eff_fun(engine::NodeRef at) {
    if (auto* custom = on<core::Custom_Script>(Custom_Script))
        custom->play_effect(custom->obj_col_eff.get(), at);
    else
        log().error("obj_col_eff_fun: Global has no Custom_Script");
}

void Global::mouse_enab_fun() {
    if (engine::NodeRef blur = canvas_find("blur_mc"))
        blur->set_active(false);
    registry().mouse_enabled = true;
}

// --- save file --------------------------------------------------------------------------

namespace {

// A name that stays inside the data folder: no separator, no "..".
bool stays_in_folder(const std::string& name) {
    // The length 3 is needed because the set contains a zero character, at which a plain literal
    // would end. Any ".." is refused, even inside a name such as "a..b".
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos;
}

} // namespace

SaveFile Global::save_file() {
    Registry& r = registry();
    if (!stays_in_folder(r.game_name)) {
        log().error("game_name \"" + r.game_name + "\" would leave the data folder; using \"" +
                    Registry::kDefaultGameName + "\"");
        // The replacement is stored in the Registry, so later calls use the default name without
        // logging the error again.
        r.game_name = Registry::kDefaultGameName;
    }
    return SaveFile::in_folder(game().app().data_folder(), r.game_name);
}

SaveWriter& Global::save_writer() {
    // The writer is made at first need, which leaves room for use_save_writer to put another in
    // place beforehand.
    if (!save_writer_)
        save_writer_ = SaveWriter::make(game().app().platform() == PlatformKind::WebPlayer);
    return *save_writer_;
}

void Global::SaveGame() {
    // Set by keep_aside when an unreadable save is still in its place; writing now would destroy
    // it.
    if (saving_blocked_)
        return;
    Registry& r = registry();
    SaveData data = r.progress();
    // Read before data is moved into the writer, since a moved-from object no longer has a
    // dependable capacity.
    r.inv_arr_capacity = data.list_capacity();
    save_writer().submit(save_file(), std::move(data));
    // Picks up a result that is ready at once, so that the test below knows of a failure before
    // the page is asked to sync. A result that comes later is taken by update().
    report_save_outcome();
    if (game().app().platform() == PlatformKind::WebPlayer && !saving_fails_)
        game().app().page_call("SyncFiles");
}

void Global::flush_saves() {
    if (!save_writer_)
        return;
    // Blocks until the writer is done and then reports, so the outcome of the last save is not
    // lost. Without a writer there is nothing to wait for.
    save_writer_->wait();
    report_save_outcome();
}

void Global::use_save_writer(std::unique_ptr<SaveWriter> writer) {
    // The old writer finishes and its result is reported before it is destroyed. After a null
    // writer, save_writer() makes a new one on the next save.
    flush_saves();
    save_writer_ = std::move(writer);
}

void Global::report_save_outcome() {
    const auto outcome = save_writer_ ? save_writer_->take_outcome() : std::nullopt;
    if (!outcome)
        return;
    if (!outcome->saved) {
        // saving_fails_ limits the notices to the changes: three failed saves followed by a good
        // one show one failure notice and one recovery notice.
        if (!saving_fails_) {
            log().error(outcome->message);
            show_save_notice("Progress cannot be saved: " + outcome->reason);
        }
        saving_fails_ = true;
        return;
    }
    if (saving_fails_) {
        saving_fails_ = false;
        log().info("Progress is saved again");
        show_save_notice("Progress is saved again");
    }
}

void Global::show_save_notice(const std::string& text) {
    // Long enough to be read, short enough not to stand over the play.
    constexpr float kNoticeSeconds = 4;
    engine::NodeRef notice = canvas_find("save_notice");
    if (!notice || !notice->text()) {
        log().error("the scene has no text label \"save_notice\" below the canvas to show: " +
                    text);
        return;
    }
    notice->text()->text = text;
    notice->set_active(true);
    // Drops the timer of an earlier notice. With a second notice 3 seconds after the first, the
    // old timer would hide it after 1 second instead of 4.
    cancel_invoke("save_notice_hide");
    invoke("save_notice_hide", kNoticeSeconds);
}

void Global::save_notice_hide() {
    if (engine::NodeRef notice = canvas_find("save_notice"))
        notice->set_active(false);
}

void Global::LoadGame() {
    const SaveFile file = save_file();
    if (!file.exists() && !file.previous().exists()) {
        log().info("There is no save data!");
        return;
    }
    (void)load_or_restore(file);
}

// The save when it reads; otherwise it is kept aside and the previous generation restored.
bool Global::load_or_restore(const SaveFile& file) {
    if (file.exists()) {
        if (read_save(file))
            return true;
        // The file must be out of the way before restore_previous, which saves again under the
        // same name.
        keep_aside(file);
    }
    return restore_previous(file);
}

bool Global::read_save(const SaveFile& file) {
    try {
        // read() runs before set_progress is entered, so a SaveError from reading leaves the
        // Registry as it was. Other exceptions pass through to the caller.
        registry().set_progress(file.read());
        return true;
    } catch (const SaveError& error) {
        log().error(error.what());
        return false;
    }
}

bool Global::restore_previous(const SaveFile& file) {
    const SaveFile previous = file.previous();
    if (!previous.exists() || !read_save(previous)) {
        log().warning("the game starts from a fresh state");
        return false;
    }
    log().warning("the previous save " + previous.path().string() + " is restored");
    // Writes the restored progress back as the main save, so the next start finds it there.
    SaveGame();
    return true;
}

void Global::keep_aside(const SaveFile& file) {
    constexpr int kMaxKept = 1000;
    for (int n = 1; n <= kMaxKept; ++n) {
        const std::filesystem::path aside =
            file.path().string() + ".unreadable-" + std::to_string(n);
        std::error_code error;
        // Takes the first free number: if "-1" and "-2" exist, the file becomes "-3". A name that
        // cannot be checked is passed over like one in use.
        if (std::filesystem::exists(aside, error) || error)
            continue;
        std::filesystem::rename(file.path(), aside, error);
        if (!error) {
            log().warning("the unreadable save file is kept as " + aside.string());
            return;
        }
        log().error("the unreadable save file " + file.path().string() +
                    " cannot be moved aside: " + error.message());
        break;
    }
    log().error("saving is off for this run, so that " + file.path().string() +
                " is not overwritten");
    // Reached when the rename failed or all 1000 names were passed over. From here on SaveGame
    // returns at once, so play goes on without being saved.
    saving_blocked_ = true;
}

void Global::ResetData() {
    // Without a main save file nothing is reset, including the progress in memory.
    if (!save_file().exists())
        return;
    registry().reset_progress();
    SaveGame();
    log().info("Data reset complete!");
}

// --- sound ------------------------------------------------------------------------------

AudioManager* Global::audio_manager() {
    AudioManager* manager =
        game().root() ? engine::NodeRef(game().root()).get_component_in_children<AudioManager>()
                      : nullptr;
    if (!manager)
        log().warning("the scene has no AudioManager");
    return manager;
}

void Global::Play_Sound(const std::string& name) {
    if (game().audio_paused())
        return;
    // vfx_sound silences effects but not the music, which goes by the name "Bg_snd". The pause
    // test above stops both.
    if (name != "Bg_snd" && !registry().vfx_sound)
        return;
    if (AudioManager* manager = audio_manager())
        manager->Play_Sound(name);
}

void Global::start_music() {
    // Goes straight to the AudioManager, so the pause test in Play_Sound does not hold the music
    // back.
    if (AudioManager* manager = audio_manager())
        manager->Play_Sound("Bg_snd");
}

void Global::Stop_Sound(const std::string& name) {
    if (AudioManager* manager = audio_manager())
        manager->Stop_Sound(name);
}

// --- puzzle test overlay ----------------------------------------------------------------

namespace {

void write_label(engine::NodeRef overlay, std::string_view child, const std::string& text) {
    // A missing label is skipped without a log line.
    engine::NodeRef label = overlay->child(child);
    if (label && label->text())
        label->text()->text = text;
}

} // namespace

void Global::test_fun(const std::string& zoomnum, bool clue, const std::string& remove, int hint) {
    if (!testing_mc) {
        log().error("test_fun: Global has no testing_mc");
        return;
    }
    if (!testing) {
        testing_mc->set_active(false);
        return;
    }
    // In a zoom view with zoomnum "12" and clue set, the labels read "Zoom-12" and "Clue-True".
    // Outside a view the clue label reads "Hint Showing-12" and the other three are emptied, so no
    // text of an earlier view stays behind.
    const bool in_view = registry().zoom;
    write_label(testing_mc.get(), "zoom", in_view ? "Zoom-" + zoomnum : "");
    write_label(testing_mc.get(), "clue",
                in_view ? std::string("Clue-") + (clue ? "True" : "False")
                        : "Hint Showing-" + zoomnum);
    write_label(testing_mc.get(), "i_remove", in_view ? "Remove-" + remove : "");
    write_label(testing_mc.get(), "hint", in_view ? "Hint-" + std::to_string(hint) : "");
    if (engine::NodeRef view = testing_mc->child("view"))
        view->set_active(in_view);
    testing_mc->set_active(true);
}

void Global::testing_disable() {
    hide("Title/Test_Btn");
    // Clearing the flag also lets popup_open run and the popup button appear, both of which
    // testing holds back.
    testing = false;
    if (testing_mc)
        testing_mc->set_active(false);
}

// --- inventory (carried out by the layer that offers InventoryOperations) ---------------

const InventoryOperations* Global::inventory(std::string_view operation) const {
    // The operations come from the game's class registry, so this class needs no knowledge of the
    // layer that carries them out. On null the error names the operation, and each wrapper below
    // then does nothing.
    const auto* operations = game().classes().offered<InventoryOperations>();
    if (!operations)
        log().error(std::string(operation) +
                    ": this game's classes offer no inventory operations; ignored");
    return operations;
}

void Global::box_change_fun() {
    if (const auto* ops = inventory("box_change_fun"))
        ops->box_change_fun(*this);
}
void Global::up_arw_fun() {
    if (const auto* ops = inventory("up_arw_fun"))
        ops->up_arw_fun(*this);
}
void Global::down_arw_fun() {
    if (const auto* ops = inventory("down_arw_fun"))
        ops->down_arw_fun(*this);
}
void Global::i_box_move_enab_fun() {
    if (const auto* ops = inventory("i_box_move_enab_fun"))
        ops->i_box_move_enab_fun(*this);
}
void Global::iobj_remove_conditions(const std::string& cond_str, const std::string& iobj_str) {
    if (const auto* ops = inventory("iobj_remove_conditions"))
        ops->iobj_remove_conditions(*this, cond_str, iobj_str);
}
void Global::iobj_remove_fun(int remove_val) {
    if (const auto* ops = inventory("iobj_remove_fun"))
        ops->iobj_remove_fun(*this, remove_val);
}
void Global::iobj_remove_global() {
    if (const auto* ops = inventory("iobj_remove_global"))
        ops->iobj_remove_global(*this);
}

// --- advertising and promotion hand-offs ------------------------------------------------

void Global::hand_off(std::string_view operation) {
    log().info(std::string(operation) + ": not available in this build yet");
}

void Global::skip_adfun() {
    if (game().app().platform() == PlatformKind::WebPlayer)
        gd_ads_calling();
}

void Global::skip_ad_alert_show() {
    Registry& r = registry();
    engine::NodeRef notice = canvas_find("inventory/ad_alert");
    // ad_alert_val lets the notice run once: later calls return here for as long as it is set.
    if (game().app().platform() == PlatformKind::Android || r.ad_alert_val || !notice ||
        !notice->active_in_hierarchy())
        return;
    r.ad_alert_val = true;
    notice->set_local_position({0, 4.1f, 0});
    log().info("ad_alert......................");
    // The notice slides from 4.1 to 3.13 in one second, starts back up to 5 after five seconds and
    // arrives at the sixth. Hiding it at the tenth leaves both moves time to finish.
    game().tweens().move_local(*notice, {0, 3.13f, 0}, 1);
    game().tweens().move_local(*notice, {0, 5, 0}, 1).delay(5);
    invoke("ad_alert_hide", 10);
}

void Global::ad_alert_hide() {
    hide("inventory/ad_alert");
}

void Global::check_website(int attempt) {
    // web_ads is null unless something has put a routing object into the Registry; the call is
    // then merely logged.
    if (WebAdLink* routing = registry().web_ads)
        routing->check_website(attempt);
    else
        hand_off("check_website(" + std::to_string(attempt) + ")");
}
void Global::zintra_call(const std::string& domain) {
    log().info("domain_name" + domain);
    registry().website_name = domain;
}
void Global::play_web_ad() {
    if (WebAdLink* routing = registry().web_ads)
        routing->play_web_ad();
    else
        hand_off("play_web_ad");
}
void Global::gd_ads_calling() {
    log().info("gd...playing");
    game().app().page_call("gd_ad_fun");
}

// --- games popup ------------------------------------------------------------------------

void Global::popup_open() {
    if (testing)
        return;
    Registry& r = registry();
    // The popup must not cover an open view or appear before its content is loaded, so the call
    // repeats itself after kPopupRetry until both are settled. In testing it gives up without a
    // retry.
    if (r.zoom || r.inner_open || !r.popup_loaded) {
        invoke("popup_open", kPopupRetry);
        return;
    }
    const bool on_completion = screen_active("GameComplete") || screen_active("AndroidComplete");
    // The completion screen stays active under the popup, so its own popup button is hidden; the
    // name that does not exist in this build is passed over.
    if (on_completion)
        for (const char* button : {"GameComplete/pop_up_btn", "AndroidComplete/pop_up_btn"})
            if (engine::NodeRef b = canvas_find(button))
                b->set_active(false);
    for (const std::string& path : {std::string("Title"), "Bg" + std::to_string(r.current_bg),
                                    std::string("inventory"), std::string("black")})
        if (engine::NodeRef n = canvas_find(path))
            n->set_active(false);
    engine::NodeRef popup = canvas_find("Game_Popup");
    if (!popup) {
        log().error("popup_open: the scene has no node \"Game_Popup\" below the canvas");
        return;
    }
    // The popup waits away from its place and slides to local height 0 in half a second, while the
    // carousel is told to set its positions.
    game().tweens().move_local_y(*popup, 0, 0.5f);
    call_carousel("pos_set");
}

void Global::call_carousel(std::string_view operation) const {
    engine::NodeRef carousel = canvas_find(kCarouselPath);
    if (!carousel)
        return;
    // The carousel's class is not known here: the first component that declares the operation gets
    // the call, and the search ends there.
    for (const auto& c : carousel->components())
        if (c->class_info().operation(operation)) {
            c->call(operation);
            return;
        }
}

bool Global::screen_active(std::string_view path) const {
    engine::NodeRef screen = canvas_find(path);
    // Takes the parents into account: a screen below an inactive node does not count as active.
    return screen && screen->active_in_hierarchy();
}

void Global::ShowRewardedAds() {
    call_ad_controller("ShowRewardedAds");
}

void Global::give_hint() {
    // The hint comes from a shared slot that the particular game fills; an empty slot is a normal
    // case and is logged as information, not as an error.
    if (StuckHint* hint = shared<StuckHintSlot>().hint.get())
        hint->give(game());
    else
        log().info("Walkthrough: this game has no hint to give");
}

void Global::call_ad_controller(std::string_view operation) {
    if (!EMP_Script || !EMP_Script->try_call(operation))
        log().error(std::string(operation) + ": Global has no EMP_Script to answer it");
}

void Global::Shuffle_int_Array(std::vector<int>& values) {
    const int count = static_cast<int>(values.size());
    for (int i = 0; i < count; ++i)
        std::swap(values[static_cast<std::size_t>(i)],
                  values[static_cast<std::size_t>(game().random().range(0, count))]);
}

} // namespace core
