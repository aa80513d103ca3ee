#pragma once

// The registry's inventory operations, which Global offers by name: the slot skin, the
// scroll steps of the bar, and taking items out of the bar under the designer's removal
// rules ("obj12,seen3" conditions, "7,9" removals).

#include <cstddef>
#include <string>

namespace core {
class Global;
}

namespace interaction {

class Inventory {
  public:
    static void box_change_fun(core::Global& global);
    static void up_arw_fun(core::Global& global);
    static void down_arw_fun(core::Global& global);
    static void i_box_move_enab_fun(core::Global& global);
    static void iobj_remove_conditions(core::Global& global, const std::string& cond_str,
                                       const std::string& iobj_str);
    static void iobj_remove_fun(core::Global& global, int remove_val);
    static void iobj_remove_global(core::Global& global);
    // True when every term of a condition text holds ("" and "0": no condition, true).
    // A term without a keyword or a number outside 0..104 does not hold and is logged.
    [[nodiscard]] static bool conditions_hold(core::Global& global, const std::string& cond_str);

  private:
    // Takes slot `index` out of the bar; the caller removes inv_arr[index].
    static void remove_slot(core::Global& global, std::size_t index);
};

} // namespace interaction
