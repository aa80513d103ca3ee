/*
 * Fetches the popup feed, turns it into five place entries and fills the panel's places one icon
 * at a time. Control runs from GetGames to answered, which retries another step, reads the
 * spreadsheet or builds the entries; both builders then start the load_icon chain, and
 * icon_arrived fills a place. The spreadsheet's rows stay in popup_jdata_arr, because the custom
 * address and the links of tapped places are taken from it whatever the source of the entries. The
 * panel's height doubles as its open or closed state, which taps and closing both test.
 */
#include "promotion/Android_Game_Popup.hpp"

#include "core/Global.hpp"
#include "core/JsonHelper.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/ScrollView.hpp"
#include "promotion/AccountChoice.hpp"
#include "promotion/FeedAddress.hpp"
#include "promotion/Spreadsheet.hpp"

namespace promotion {

using platform::PlatformKind;

void Android_Game_Popup::describe(engine::Describe<Android_Game_Popup>& d) {
    d.field("Game_Container", &Android_Game_Popup::Game_Container)
        .operation("GetGames", &Android_Game_Popup::GetGames)
        .operation("ItemClicked", &Android_Game_Popup::ItemClicked)
        .operation("popup_close_fun", &Android_Game_Popup::popup_close_fun);
}

core::Registry& Android_Game_Popup::registry() const {
    return core::Global::registry(game());
}

void Android_Game_Popup::start() {
    global_ = core::Global::find(game());
    if (global_)
        GetGames(1);
}

// Step 5 depends on the table stored by an earlier spreadsheet read; when row 0 has fewer than
// seven cells the address is empty.
std::string Android_Game_Popup::address(int val) const {
    const core::Settings& s = registry().settings;
    const char* file =
        game().app().platform() == PlatformKind::Android ? "Android_Popup.json" : "VRN_Popup.json";
    switch (val) {
    case 1:
        return FeedAddress::spreadsheet(s, s.popup_spreadsheet_id);
    case 2:
        return s.distributor_files + file;
    case 3:
    case 4:
        return s.maker_files + file;
    default:
        return !popup_jdata_arr.empty() && popup_jdata_arr[0].size() > 6 ? popup_jdata_arr[0][6]
                                                                         : "";
    }
}

void Android_Game_Popup::GetGames(int val) {
    const std::string url = address(val);
    // The registry gets the redacted form, while the fetch below needs the full address with its
    // key.
    registry().popup_json_url = FeedAddress::redacted(url);
    fetch_.text(*this, url,
                [this, val](const platform::WebAnswer& answer) { answered(val, answer); });
}

void Android_Game_Popup::answered(int val, const platform::WebAnswer& answer) {
    if (answer.network_error) {
        log().warning("the popup feed (step " + std::to_string(val) +
                      ") could not be fetched: " + answer.error);
        // Step 3 failing leads to one more try as step 4; a failure at step 4 or 5 ends the chain.
        if (val <= 3)
            GetGames(val + 1);
        return;
    }
    if (!answer.done)
        return;
    registry().Popup_allGames = core::JsonHelper::GetArray<core::Popup_Game>(answer.text);
    if (val == 1) {
        spreadsheet_read(answer.text);
        return;
    }
    const auto& games = registry().Popup_allGames;
    // Record 0 is only a switch. Places read from record 1 onward, so it never fills one.
    if (!games.empty() && games[0].Name == "Stop") {
        switch_off();
        return;
    }
    places_from_files();
}

// Finds the account's sheet by position, then confirms it by title, so a feed whose sheets were
// reordered is refused rather than read as another account's. The word is never null here, since a
// non-negative result of popup_sheet lies within 0 to 5.
int Android_Game_Popup::chosen_sheet(const Spreadsheet& sheet) const {
    const int index =
        AccountChoice::popup_sheet(game().app().application_id(), registry().web_package);
    if (index < 0) {
        log().warning("the popup feed has no sheet for this game's account");
        return -1;
    }
    const auto title = sheet.title(index);
    if (!title || title->find(AccountChoice::popup_word(index)) == std::string::npos) {
        log().warning("the popup feed's sheet " + std::to_string(index) +
                      " is not the account's sheet");
        return -1;
    }
    return index;
}

void Android_Game_Popup::spreadsheet_read(const std::string& text) {
    const Spreadsheet sheet(text);
    const int index = chosen_sheet(sheet);
    if (index < 0)
        return;
    // Stored before the mode is acted on: places_from_sheet reads rows 1 to 5 from it and step 5
    // reads its address from row 0.
    popup_jdata_arr = sheet.rows(index, kTableRows);
    // The mode comes from the first sheet, not from the account's sheet chosen above.
    const std::string mode = sheet.text(0, 0, 1);
    if (mode == "GoogleJson")
        places_from_sheet();
    else if (mode == "CustomJson")
        GetGames(5);
    else if (mode == "GdJson")
        GetGames(2);
    else if (mode == "VRNJson")
        GetGames(3);
    else
        switch_off();
}

void Android_Game_Popup::places_from_sheet() {
    from_files_ = false;
    entries_.clear();
    // Starts at row 1, as row 0 holds the custom address. A missing row still yields an entry,
    // which keeps entry index and place number one apart.
    for (int i = 1; i <= kPlaces; ++i) {
        const core::SheetRow row = static_cast<std::size_t>(i) < popup_jdata_arr.size()
                                       ? popup_jdata_arr[static_cast<std::size_t>(i)]
                                       : core::SheetRow{};
        entries_.push_back({i, core::column(row, 0), core::column(row, 2), core::column(row, 5)});
    }
    load_icon(0);
}

void Android_Game_Popup::places_from_files() {
    from_files_ = true;
    entries_.clear();
    const bool android = game().app().platform() == PlatformKind::Android;
    // With offset 5, places 1 to 5 take records 6 to 10; other platforms use records 1 to 5. The
    // same index is kept as the entry's row, which later selects the link in the popup table, not
    // in the file.
    const int offset = android ? AccountChoice::record_offset(game().app().application_id()) : 0;
    const auto& games = registry().Popup_allGames;
    for (int i = 1; i <= kPlaces; ++i) {
        const int index = i + offset;
        const core::Popup_Game record = static_cast<std::size_t>(index) < games.size()
                                            ? games[static_cast<std::size_t>(index)]
                                            : core::Popup_Game{};
        entries_.push_back({index, record.Play_Type, record.Name, record.IconUrl});
    }
    load_icon(0);
}

void Android_Game_Popup::switch_off() {
    log().info("the popup feed switches the games popup off");
    registry().popup_loaded = false;
    node().set_active(false);
}

// Loads one icon and asks for the next from its callback, so requests run strictly in place order.
// A failed icon is logged and the chain goes on; an index past the last entry ends it.
void Android_Game_Popup::load_icon(std::size_t index) {
    if (index >= entries_.size())
        return;
    // Copied because the callback runs later and must not depend on entries_, which a new feed
    // answer clears and refills.
    const Entry entry = entries_[index];
    const int place = static_cast<int>(index) + 1;
    // The file modes show their captions as soon as the icon is asked for.
    if (from_files_ && global_)
        global_->game_type[index] = entry.caption;
    fetch_.picture(*this, entry.icon_url,
                   [this, index, place, entry](const platform::WebAnswer& answer,
                                               const engine::Picture& icon) {
                       if (!icon.empty())
                           icon_arrived(place, entry, icon);
                       else
                           log().warning("the icon of popup place " + std::to_string(place) +
                                         " could not be fetched: " + answer.error);
                       load_icon(index + 1);
                   });
}

void Android_Game_Popup::icon_arrived(int place, const Entry& entry, const engine::Picture& icon) {
    core::Registry& r = registry();
    // The fifth icon is the last requested, so by now the other four have been answered, with a
    // picture or without. Only its arrival sets the loaded flag, and in the file modes it may also
    // open the popup; on Android that is held back once Bg_Entered is set.
    if (place == kPlaces) {
        r.popup_loaded = true;
        const bool android = game().app().platform() == PlatformKind::Android;
        if (from_files_ && global_ && (!android || !r.Bg_Entered))
            global_->popup_open();
    }
    // Until this is set the place's row is -1, and ItemClicked opens nothing for it.
    rows_[static_cast<std::size_t>(place - 1)] = entry.row;
    if (engine::NodeRef n = place_node(place)) {
        if (engine::NodeRef picture = n->child("game_icon"))
            engine::show_picture(*picture, icon);
        // Exactly one badge fits a place: any platform text other than "Android", including an
        // empty one, selects play_web.
        const bool store_game = entry.platform == "Android";
        if (engine::NodeRef badge = n->child("playstore"))
            badge->set_active(store_game);
        if (engine::NodeRef badge = n->child("play_web"))
            badge->set_active(!store_game);
    }
    // In sheet mode a caption appears only together with its icon; the file modes have already
    // written theirs in load_icon.
    if (!from_files_ && global_)
        global_->game_type[static_cast<std::size_t>(place - 1)] = entry.caption;
}

engine::NodeRef Android_Game_Popup::place_node(int place) const {
    engine::NodeRef n =
        Game_Container ? Game_Container->child("game" + std::to_string(place)) : nullptr;
    if (!n)
        log().error(node().path() + ": Game_Container has no place \"game" + std::to_string(place) +
                    "\"");
    return n;
}

int Android_Game_Popup::place_row(int place) const {
    if (place < 1 || place > kPlaces)
        return -1;
    return rows_[static_cast<std::size_t>(place - 1)];
}

bool Android_Game_Popup::shown() const {
    return node().local_position().y <= kShownBelowY;
}

void Android_Game_Popup::ItemClicked(int place) {
    // The current level counts from 0 and places from 1, so level 2 accepts only place 3.
    if (!global_ || !shown() || place != registry().popup_current_level + 1)
        return;
    // A drag that ends over the centred place is a scroll, not a tap.
    if (engine::NodeRef view = global_->canvas_find("Game_Popup/Scroll View"))
        if (auto* scroll = view->get_component<engine::ScrollView>();
            scroll && scroll->moved_during_press())
            return;
    // The link is column 4 of the place's table row. Row and column are both checked, since the
    // row may come from a file record index beyond the table's end.
    const int row = place_row(place);
    if (row < 0 || static_cast<std::size_t>(row) >= popup_jdata_arr.size() ||
        popup_jdata_arr[static_cast<std::size_t>(row)].size() <= 4)
        return;
    global_->open_link(popup_jdata_arr[static_cast<std::size_t>(row)][4]);
}

void Android_Game_Popup::popup_close_fun() {
    // Closing a popup that is not open would bring the room back over an open view.
    if (!global_ || !shown())
        return;
    const core::Registry& r = registry();
    // Before a room has been entered, closing leads back to the title. Afterwards it restores the
    // current room's views, unless a completion screen is active, where only the popup buttons
    // come back.
    if (!r.Bg_Entered) {
        global_->show("Title");
    } else {
        const bool on_completion =
            global_->screen_active("GameComplete") || global_->screen_active("AndroidComplete");
        if (!on_completion) {
            global_->show("Bg" + std::to_string(r.current_bg));
            global_->show("inventory");
            global_->show("black");
        } else {
            for (const char* button : {"GameComplete/pop_up_btn", "AndroidComplete/pop_up_btn"})
                if (engine::NodeRef b = global_->canvas_find(button))
                    b->set_active(true);
        }
    }
    // Tweens are killed first, otherwise one still running on the panel could move it away from
    // the position set below.
    game().tweens().kill(node());
    engine::Vec3 p = node().local_position();
    // At 800 the panel is above the limit of 100, so shown() turns false and further taps or
    // closes are ignored.
    p.y = kHiddenY;
    node().set_local_position(p);
}

} // namespace promotion
