#pragma once

// A photo cut into tiles "b1" .. "bN", scrambled once on the puzzle's first frame: tap a tile
// (it pulses), then any other, and the two change places. Solved when every tile is back in
// its home slot (tile i in slot i, where the designer placed it). Each tile is a sprite mask
// with a child "bg" showing the whole photo; its Property keeps the slot in `val` and the base
// sorting order in `pos`. The photo boards differ only in their tile count.
//
// Tiles that look the same (a plain stretch of floor or sky) carry the same `id` on a Property
// the designer places on them; such tiles may stand in each other's slots. Leaving the view
// during an exchange undoes it: both tiles go back where they stood and keep their slots.

#include "engine/Describe.hpp"
#include "engine/Tween.hpp"
#include "puzzles/frame/PuzzleFrame.hpp"

#include <string>
#include <vector>

namespace puzzles {

class PhotoBoard : public PuzzleFrame {
  public:
    static constexpr FrameRules kFrameRules{
        .skip = SkipOffer::AfterDelayQuiet,
        .clue = ClueRule::None,
        .open_delay = 1.5f,
    };
    static constexpr int kRaised = 100; // sorting above the board while selected or moving

    const int total_objects;
    std::vector<int> change_arr; // slot of each tile, shuffled once
    std::vector<int> ans_arr;    // tile i belongs in slot i

    // Designer fields.
    std::string swap_image; // the photo every tile shows

    // Code fields.
    engine::Handle<engine::Node> mclip1;
    engine::Handle<engine::Node> mclip2;
    engine::Sequence scale_Sequence;

    void start() override;
    void validate(PuzzleReport& report) const override;

    void pos_fun();
    void click_fun(engine::NodeRef target);
    void check_fun();

  protected:
    explicit PhotoBoard(int tiles);
    template <class T> static void describe_board(engine::Describe<T>& d) {
        d.field("swap_image", &PhotoBoard::swap_image)
            .field("Skip", &PhotoBoard::Skip)
            .operation("pos_fun", &PhotoBoard::pos_fun)
            .operation("check_fun", &PhotoBoard::check_fun);
        describe_frame(d);
    }

  private:
    void on_press(engine::NodeRef target) override { click_fun(target); }
    void reset_board() override;
    [[nodiscard]] engine::NodeRef tile(int i) const;
    void draw_at(engine::NodeRef t, int order);
    void draw_at_rest(engine::NodeRef t);
    void select(engine::NodeRef t);
    void exchange_with(engine::NodeRef t);
    void undo_exchange();
    void drop_selection();
    // The tile whose home is `slot` shows the same picture as tile i.
    [[nodiscard]] bool looks_at_home(int i, int slot) const;

    engine::Vec3 first_place_;  // where mclip1 stood when the exchange began
    engine::Vec3 second_place_; // and mclip2
};

} // namespace puzzles
