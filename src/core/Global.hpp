#pragma once

// The hub of the game: the one component on the canvas root. It holds the designer's
// references to the scene, owns the class-wide registry (Registry.hpp) through the running
// game, and offers the small shared operations every other component calls.
//
// Component references among the designer fields are written as the node that carries the
// component (a scene path, like every reference); `on<T>(field)` fetches the component.

#include "core/Registry.hpp"
#include "core/save/SaveFile.hpp"
#include "core/save/SaveWriter.hpp"
#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class AudioManager;
struct InventoryOperations;

class Global : public engine::Component {
  public:
    // --- designer fields ---------------------------------------------------------------
    std::string walkthrough;
    std::string youtube;
    std::string android;
    std::string instruction;
    bool testing = true;
    engine::Handle<engine::Node> Canvas;
    engine::Handle<engine::Node> MyScreenShot; // carries ads::MyScreenShot
    engine::Handle<engine::Node> zoom_container;
    engine::Handle<engine::Node> Zoom_Touch; // carries navigation::Zoom_Touch
    engine::Handle<engine::Node> box_add;    // carries interaction::box_add
    engine::Handle<engine::Node> EMP_Script; // carries ads::EMP_Script
    engine::Handle<engine::Node> My_Ads;     // carries promotion::My_Ads
    engine::Handle<engine::Node> iBox;
    engine::Handle<engine::Node> obj_coll_eff;
    engine::Handle<engine::Node> BlueStar_eff;
    engine::Handle<engine::Node> Boxes;
    engine::Handle<engine::Node> Custom_Script; // carries core::Custom_Script
    engine::Handle<engine::Node> inst_txt;      // carries a text label
    engine::Handle<engine::Node> tween_mc;
    engine::Handle<engine::Node> testing_mc;
    engine::Handle<engine::Node> Prefab_Move_effect;
    std::vector<std::string> game_type{"Popular Game", "Latest Game", "Today Game",
                                       "Yesterday Game", "Popular Game"};

    static void describe(engine::Describe<Global>& d);

    // The canvas root's Global of the running game, or null (logged) when the scene has none.
    [[nodiscard]] static Global* find(engine::Game& game);
    [[nodiscard]] static Registry& registry(engine::Game& game);
    [[nodiscard]] Registry& registry() const;
    template <class T> [[nodiscard]] T* on(const engine::NodeHandle& node) const {
        engine::NodeRef target = node;
        return target ? target.get_component<T>() : nullptr;
    }
    // Node path below Canvas; null when missing.
    [[nodiscard]] engine::NodeRef canvas_find(std::string_view path) const;
    // Shows or hides the node at a path below Canvas; a missing node is logged as an error
    // naming the path (the scene breaks its contract) and false is returned.
    bool show(std::string_view path, bool shown = true) const;
    bool hide(std::string_view path) const { return show(path, false); }
    // Writes Score in decimal into the text label of the screen's child `Score`.
    void write_score(engine::NodeRef screen) const;
    // The ending's last step (congrts_page of the last spot and of the final target): hides
    // the bar, the banner and room `current_bg`, closes any close-up or inner view still open
    // (so no close button stands over the screen), shows the completion screen of the
    // platform and opens the input gate.
    void show_completion_screen();
    // A completion screen ends the game in progress: its score, no Resume from the save, the
    // menu hidden, and the games popup after `popup_delay`.
    void end_game_on(engine::NodeRef screen, float popup_delay);
    // Web build: opens the address in a new window of the host page (a page script); the
    // address reaches the script as an escaped string literal, whatever it holds.
    void open_in_new_window(const std::string& url);
    // Opens a link from a feed: in a new window of the host page in the web build, else in
    // the system's browser. Only http and https addresses are opened; anything else is logged
    // as a warning and ignored (false).
    bool open_link(const std::string& url);
    // Whether a link from a feed may be opened: http and https only; a refusal is logged.
    [[nodiscard]] bool accept_link(const std::string& url) const;

    // Flag access that never leaves the 105 entries: an index outside 0..104 is logged as an
    // error naming `what` and reads false / writes nothing.
    bool flag(const Flags& flags, int index, std::string_view what) const;
    void set_flag(Flags& flags, int index, std::string_view what, bool value = true) const;

    // --- hooks -------------------------------------------------------------------------
    void start() override;  // start-up: canvas, save file, title
    void update() override; // view-flag upkeep and Escape

    // --- shared operations -------------------------------------------------------------
    [[nodiscard]] bool condition_check(int val1, int val2) const;
    void shake_effect();
    void open_eff_fun(engine::NodeRef at);
    void obj_col_eff_fun(engine::NodeRef at);
    void mouse_enab_fun();

    // Save file: <data folder>/<game_name>.txt. A file that exists but cannot be read is
    // never lost: it is logged and moved aside as "<name>.txt.unreadable-<n>", and the game
    // goes on from the previous generation the last write replaced ("<name>.txt.previous")
    // when that one reads, else from the defaults. When the file cannot even be moved aside,
    // saving stays off for the run.
    //
    // SaveGame hands the registry's progress to the save writer and returns: the file is
    // written behind the frame (SaveWriter.hpp). A write that fails is logged and shown once
    // on the canvas child `save_notice` ("Progress cannot be saved: <reason>"); every later
    // change tries again, and the notice says so when one succeeds. Destroying the game
    // waits for the last write.
    void SaveGame();
    void LoadGame();
    // A new game: fresh progress written over the old save in one step (never deleted first).
    void ResetData();
    [[nodiscard]] SaveFile save_file();
    // Returns once every save handed over so far is on the disk or has failed (and reported).
    void flush_saves();
    // Saves go through `writer` from now on (a host's own, or a test's that records them); the
    // writer used so far finishes its writes first.
    void use_save_writer(std::unique_ptr<SaveWriter> writer);
    void save_notice_hide();

    // Sound, through the scene's first AudioManager. Play_Sound honours the global audio
    // pause and the effects switch (which leaves the music, "Bg_snd", alone).
    void Play_Sound(const std::string& name);
    void Stop_Sound(const std::string& name);
    // The music switch's "on": the music starts even under the global audio pause, which
    // keeps it silent until the pause is lifted, so the switch and the music agree.
    void start_music();

    // Puzzle test overlay.
    void test_fun(const std::string& zoomnum, bool clue, const std::string& remove, int hint);
    void testing_disable();

    // Inventory bar and item removal, carried out by the layer that offers the game's
    // InventoryOperations; without one each logs an error and does nothing.
    void box_change_fun();
    void up_arw_fun();
    void down_arw_fun();
    void i_box_move_enab_fun();
    void iobj_remove_conditions(const std::string& cond_str, const std::string& iobj_str);
    void iobj_remove_fun(int remove_val);
    void iobj_remove_global();

    // The puzzle skip: in the web build each skip plays the first web provider's
    // advertisement; elsewhere nothing.
    void skip_adfun();
    // The web notice about those advertisements: slides in at most once per run (never on
    // Android, and only while inventory/ad_alert is shown), and is hidden 10 s later.
    void skip_ad_alert_show();
    void ad_alert_hide();
    // Logs "gd...playing" and calls the host page's gd_ad_fun.
    void gd_ads_calling();
    // The walkthrough on Android: answered by the ad controller on EMP_Script.
    void ShowRewardedAds();
    // The walkthrough where no video is offered (neither Android nor the web): a hint from
    // the game's StuckHintSlot; logged when the running game has none.
    void give_hint();
    // Calls an operation of the ad controller by name; logged when Global has none.
    void call_ad_controller(std::string_view operation);

    // Web ad routing, carried out by the promotion layer (WebAdLink); where the scene lacks
    // it, each logs a line naming itself and does nothing.
    void check_website(int attempt);
    // The host page tells its domain: logged as "domain_name" + domain and kept in
    // website_name for the next web advertisement.
    void zintra_call(const std::string& domain);
    void play_web_ad();
    // Opens the games popup, or tries again every 3 s while it is not loaded or a view is
    // open; nothing while testing.
    void popup_open();
    static constexpr float kPopupRetry = 3;
    // Whether the node below Canvas exists and is active in the hierarchy.
    [[nodiscard]] bool screen_active(std::string_view path) const;
    // Calls the operation on the carousel's component, when the scene has a carousel.
    void call_carousel(std::string_view operation) const;
    static constexpr const char* kCarouselPath = "Game_Popup/Scroll View/Viewport/Content";

    // Exchange shuffle on the game's random source (photo puzzles): each index in turn swaps
    // with a uniformly drawn one. Not Fisher-Yates; the puzzles' boards rely on this form.
    void Shuffle_int_Array(std::vector<int>& values);

  private:
    void fit_canvas();
    void hide_bar_until_play();
    void write_instruction();
    void write_version();
    void restore_or_create_save();
    [[nodiscard]] bool read_save(const SaveFile& file);
    [[nodiscard]] bool load_or_restore(const SaveFile& file);
    [[nodiscard]] bool restore_previous(const SaveFile& file);
    void keep_aside(const SaveFile& file);
    [[nodiscard]] SaveWriter& save_writer();
    void report_save_outcome();
    void show_save_notice(const std::string& text);
    void show_title();
    void hide_android_links();
    void keep_view_buttons_in_step();
    void open_exit_dialog();
    void hand_off(std::string_view operation);
    [[nodiscard]] AudioManager* audio_manager();
    // The offered inventory operations, or null (logged as an error naming `operation`).
    [[nodiscard]] const InventoryOperations* inventory(std::string_view operation) const;

    // Set when an unreadable save could not be moved aside: no save may replace it.
    bool saving_blocked_ = false;
    // Set from a failed write until one succeeds: the player has been told.
    bool saving_fails_ = false;
    std::unique_ptr<SaveWriter> save_writer_; // made at the first save
};

} // namespace core
