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
    inv_arr_capacity = 4;
}

SaveData Registry::progress() const {
    SaveData data;
    data.hit_arr = hit_arr;
    data.obj_eff_arr1 = obj_eff_arr1;
    data.obj_arr = obj_arr;
    data.seen_arr = seen_arr;
    data.code_arr = code_arr;
    data.door_arr = door_arr;
    data.inv_arr = inv_arr;
    data.resume = resume;
    data.inv_arr_capacity = inv_arr_capacity;
    return data;
}

void Registry::set_progress(const SaveData& data) {
    hit_arr = data.hit_arr;
    obj_eff_arr1 = data.obj_eff_arr1;
    obj_arr = data.obj_arr;
    seen_arr = data.seen_arr;
    code_arr = data.code_arr;
    door_arr = data.door_arr;
    inv_arr = data.inv_arr;
    resume = data.resume;
    inv_arr_capacity = data.list_capacity();
}

} // namespace core
