#include "core/Registry.hpp"

namespace core {

void Registry::reset_progress() {
    hit_arr = {};
    obj_arr = {};
    obj_eff_arr1 = {};
    seen_arr = {};
    code_arr = {};
    door_arr = {};
    inv_arr = {0, 0, 0, 0};
    resume = false;
}

} // namespace core
