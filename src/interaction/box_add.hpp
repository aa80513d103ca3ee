#pragma once

// The inventory bar: one slot under Global.Boxes per entry of the registry's inv_arr, in the
// same order (child i is the slot of inv_arr[i]), newest at the top. Rebuilt from inv_arr on
// the first frame, grown by one animated slot per collected item, closed up on removal.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"

namespace core {
class Global;
}

namespace interaction {

// Class-wide state of the bar, one copy per running game.
struct box_addShared {
    engine::Handle<core::Global> Global;
    float init_box_pos = 0;   // local y of Boxes when the bar was built
    int slots_on_the_way = 0; // additions pushed down for but not built yet (add_btn to add_fun)
};

class box_add : public engine::Component {
  public:
    static constexpr float kSlotPitch = 1.21f;

    static void describe(engine::Describe<box_add>& d);

    void on_created() override;
    void start() override; // builds the bar from inv_arr

    void add_btn1();
    void add_btn();
    void add_fun();
    void clk_enab_fun();
    // Destroys the slot and moves the older slots up into their places in the shorter column;
    // the caller then removes the slot's entry from inv_arr.
    void i_remove(engine::NodeRef remove_box);

    // The slot of inv_arr[index]: the index-th child of Boxes that is not being destroyed
    // (a removed slot stays a child until the end of its frame). Null when there is none.
    [[nodiscard]] static engine::NodeRef slot_at(engine::NodeRef boxes, std::size_t index);
    // Number of live slots under Boxes.
    [[nodiscard]] static std::size_t slot_count(engine::NodeRef boxes);
    // The picture of the item flying into the bar: child `item` of Global.tween_mc.
    [[nodiscard]] static engine::NodeRef flying_picture(core::Global& g, int item);

  private:
    [[nodiscard]] core::Global* global() const;
    [[nodiscard]] engine::NodeRef boxes() const; // Global.Boxes, logged when missing
    void build_slot(engine::NodeRef column, int item, float y);
    void grow_preview(engine::NodeRef column);
};

} // namespace interaction
