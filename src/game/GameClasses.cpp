/*
 * Gathers the component classes of the engine and of each game module into one registry. build
 * runs once, on the first call of game_classes, and later calls return the same object.
 */
#include "game/GameClasses.hpp"

#include "ads/AdsClasses.hpp"
#include "core/CoreClasses.hpp"
#include "engine/Button.hpp"
#include "engine/ScrollView.hpp"
#include "interaction/InteractionClasses.hpp"
#include "navigation/NavigationClasses.hpp"
#include "promotion/PromotionClasses.hpp"
#include "puzzles/PuzzleClasses.hpp"

namespace game {

namespace {

engine::ClassRegistry build() {
    engine::ClassRegistry classes;
    classes.add<engine::Button>("Button").add<engine::ScrollView>("ScrollView");
    core::add_core_classes(classes);
    navigation::add_navigation_classes(classes);
    puzzles::add_puzzles_classes(classes);
    interaction::add_interaction_classes(classes);
    ads::add_ads_classes(classes);
    promotion::add_promotion_classes(classes);
    return classes;
}

} // namespace

const engine::ClassRegistry& game_classes() {
    // A local static is initialized once, even with several threads calling, and the reference
    // stays valid until the program's static objects are destroyed.
    static const engine::ClassRegistry classes = build();
    return classes;
}

} // namespace game
