/*
 * Registers the core's component classes in one chain.
 */
#include "core/CoreClasses.hpp"

#include "core/AndroidComplete.hpp"
#include "core/AudioManager.hpp"
#include "core/Custom_Script.hpp"
#include "core/GameComplete.hpp"
#include "core/Global.hpp"
#include "core/Menu_Script.hpp"
#include "core/Sound.hpp"
#include "core/Title.hpp"

namespace core {

void add_core_classes(engine::ClassRegistry& classes) {
    // Each class is paired with its name as a string, so renaming a class in C++ leaves the
    // registered name as it was until the string changes too.
    classes.add<Global>("Global")
        .add<Custom_Script>("Custom_Script")
        .add<Title>("Title")
        .add<Menu_Script>("Menu_Script")
        .add<AudioManager>("AudioManager")
        .add<Sound>("Sound")
        .add<GameComplete>("GameComplete")
        .add<AndroidComplete>("AndroidComplete");
}

} // namespace core
