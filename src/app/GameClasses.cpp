/*
 * Builds one registry on the first call and hands every caller that same instance.
 */
#include "app/GameClasses.hpp"

namespace app {

namespace {

engine::ClassRegistry build() {
    engine::ClassRegistry classes;
    return classes;
}

} // namespace

const engine::ClassRegistry& game_classes() {
    static const engine::ClassRegistry classes = build();
    return classes;
}

} // namespace app
