#include "interaction/InteractionClasses.hpp"

#include "interaction/Click_fun.hpp"
#include "interaction/Door_script.hpp"
#include "interaction/HitScript.hpp"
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
}

} // namespace interaction
