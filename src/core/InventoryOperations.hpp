#pragma once

// The inventory bar's operations that Global offers by name. The interaction layer carries
// them out and offers this table with its classes (engine::ClassRegistry::offer), so the
// registry's hub reaches them without knowing the layer above it.

#include <string>

namespace core {

class Global;

struct InventoryOperations {
    void (*box_change_fun)(Global& global) = nullptr;
    void (*up_arw_fun)(Global& global) = nullptr;
    void (*down_arw_fun)(Global& global) = nullptr;
    void (*i_box_move_enab_fun)(Global& global) = nullptr;
    void (*iobj_remove_conditions)(Global& global, const std::string& cond_str,
                                   const std::string& iobj_str) = nullptr;
    void (*iobj_remove_fun)(Global& global, int remove_val) = nullptr;
    void (*iobj_remove_global)(Global& global) = nullptr;
};

} // namespace core
