/*
 * Registers the navigation components with the engine's class registry in one chained call, each
 * under a string equal to its C++ class name; a new component of this group needs its own link in
 * the chain.
 */
#include "navigation/NavigationClasses.hpp"

#include "navigation/Auto_Align.hpp"
#include "navigation/Bg_Enter.hpp"
#include "navigation/Bgmove.hpp"
#include "navigation/Container_Zoom.hpp"
#include "navigation/SimpleRectangle.hpp"
#include "navigation/Zoom_Touch.hpp"
#include "navigation/particle_size_change.hpp"

namespace navigation {

void add_navigation_classes(engine::ClassRegistry& classes) {
    classes.add<Bg_Enter>("Bg_Enter")
        .add<Bgmove>("Bgmove")
        .add<Zoom_Touch>("Zoom_Touch")
        .add<Container_Zoom>("Container_Zoom")
        .add<SimpleRectangle>("SimpleRectangle")
        .add<particle_size_change>("particle_size_change")
        .add<Auto_Align>("Auto_Align");
}

} // namespace navigation
