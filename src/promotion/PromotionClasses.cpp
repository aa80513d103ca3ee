/*
 * Chains one add call per component type, pairing each with a string that spells the class name
 * exactly.
 */
#include "promotion/PromotionClasses.hpp"

#include "promotion/Android_Game_Popup.hpp"
#include "promotion/My_Ads.hpp"
#include "promotion/Random_Bta.hpp"
#include "promotion/WebAdRouting.hpp"
#include "promotion/swipe.hpp"

namespace promotion {

void add_promotion_classes(engine::ClassRegistry& classes) {
    classes.add<Android_Game_Popup>("Android_Game_Popup")
        .add<swipe>("swipe")
        .add<My_Ads>("My_Ads")
        .add<Random_Bta>("Random_Bta")
        .add<WebAdRouting>("WebAdRouting");
}

} // namespace promotion
