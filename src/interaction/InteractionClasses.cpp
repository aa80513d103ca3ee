/*
 * Makes the interaction classes known to the engine under their scene names and hands core a table
 * of Inventory functions, so that core can call them without including this layer.
 */
#include "interaction/InteractionClasses.hpp"

#include "core/InventoryOperations.hpp"
#include "interaction/Click_fun.hpp"
#include "interaction/Door_script.hpp"
#include "interaction/HitScript.hpp"
#include "interaction/Inventory.hpp"
#include "interaction/Inventory_Script.hpp"
#include "interaction/Object_Collect.hpp"
#include "interaction/box_add.hpp"

namespace interaction {

void add_interaction_classes(engine::ClassRegistry& classes) {
    classes.add<Click_fun>("Click_fun");
    classes.add<Door_script>("Door_script");
    classes.add<box_add>("box_add");
    classes.add<Object_Collect>("Object_Collect");
    classes.add<Inventory_Script>("Inventory_Script");
    classes.add<HitScript>("HitScript");
    // Designated initializers have to follow the order in which InventoryOperations declares its
    // members, so a new entry goes in at its declared place.
    classes.offer(core::InventoryOperations{
        .box_change_fun = &Inventory::box_change_fun,
        .up_arw_fun = &Inventory::up_arw_fun,
        .down_arw_fun = &Inventory::down_arw_fun,
        .i_box_move_enab_fun = &Inventory::i_box_move_enab_fun,
        .iobj_remove_conditions = &Inventory::iobj_remove_conditions,
        .iobj_remove_fun = &Inventory::iobj_remove_fun,
        .iobj_remove_global = &Inventory::iobj_remove_global,
    });
}

} // namespace interaction
