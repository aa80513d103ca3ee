#pragma once

// The games popup's feed owner (on "Game_Popup"): reads the popup feed on its first frame,
// loads the five places' icons, badges and captions, opens the centred place's link when
// tapped and closes the panel.
//
// Feed steps (GetGames): 1 the popup spreadsheet; 2 the distributor's popup file; 3 the
// maker's; 4 the maker's again; 5 the custom address in the popup table (row 0, column 6).
// A network error moves 1 → 2 → 3 → 4 and then gives up; nothing else moves along the chain.
// After a spreadsheet read the mode cell (first sheet, row 0, column 1) picks the source:
// "GoogleJson" the account sheet's rows 1-5, "CustomJson" step 5, "GdJson" step 2, "VRNJson"
// step 3; anything else switches the popup off, as does a popup file whose record 0 is
// named "Stop".
//
// The places are the children "game1".."game5" of Game_Container; a place's number is the
// one in its name. A place's button calls ItemClicked with that number.

#include "core/PromotionRecords.hpp"
#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "engine/WebFetch.hpp"

#include <array>
#include <string>
#include <vector>

namespace core {
class Global;
struct Registry;
} // namespace core

namespace promotion {

class Spreadsheet;

class Android_Game_Popup : public engine::Component {
  public:
    static constexpr int kPlaces = 5;
    static constexpr int kTableRows = 11; // rows 0-10 of the account sheet
    static constexpr float kHiddenY = 800;
    // The panel counts as shown at local y 100 or below; hidden, it takes no taps.
    static constexpr float kShownBelowY = 100;

    engine::Handle<engine::Node> Game_Container;

    // The account sheet's rows 0-10 (the links of every mode); filled once.
    std::vector<core::SheetRow> popup_jdata_arr;

    static void describe(engine::Describe<Android_Game_Popup>& d);

    void start() override;
    void GetGames(int val);
    // A tap on place `place` (1-5): only the centred one of the shown popup opens its link.
    void ItemClicked(int place);
    void popup_close_fun();

    // The popup table row a place's link is taken from (set when its icon arrives), or -1.
    [[nodiscard]] int place_row(int place) const;

  private:
    // What one place shows once its icon has arrived.
    struct Entry {
        int row = -1; // the place's `pro`
        std::string platform;
        std::string caption;
        std::string icon_url;
    };

    [[nodiscard]] core::Registry& registry() const;
    [[nodiscard]] bool shown() const;
    [[nodiscard]] std::string address(int val) const;
    void answered(int val, const platform::WebAnswer& answer);
    void spreadsheet_read(const std::string& text);
    [[nodiscard]] int chosen_sheet(const Spreadsheet& sheet) const;
    void places_from_sheet();
    void places_from_files();
    void switch_off();
    void load_icon(std::size_t index);
    void icon_arrived(int place, const Entry& entry, const engine::Picture& icon);
    [[nodiscard]] engine::NodeRef place_node(int place) const;

    engine::Handle<core::Global> global_;
    std::vector<Entry> entries_; // places 1..5 in order
    bool from_files_ = false;
    std::array<int, kPlaces> rows_{-1, -1, -1, -1, -1};
    engine::WebFetch fetch_;
};

} // namespace promotion
