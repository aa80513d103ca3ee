/*
 * Replaces or copies out the registry's saved part as a whole, leaving view state, feeds and
 * settings untouched.
 */
#include "core/Registry.hpp"

namespace core {

void Registry::reset_progress() {
    set_progress(SaveData{});
}

SaveData Registry::progress() const {
    return static_cast<const SaveData&>(*this);
}

void Registry::set_progress(const SaveData& data) {
    static_cast<SaveData&>(*this) = data;
    inv_arr_capacity = data.list_capacity();
}

} // namespace core
