/*
 * Registers five ads components in the caller's registry through one chain of calls, each under a
 * string equal to its class name.
 */
#include "ads/AdsClasses.hpp"

#include "ads/Banner_Script.hpp"
#include "ads/EMP_Script.hpp"
#include "ads/MyOne.hpp"
#include "ads/MyScreenShot.hpp"
#include "ads/PopupView.hpp"

namespace ads {

void add_ads_classes(engine::ClassRegistry& classes) {
    classes.add<EMP_Script>("EMP_Script")
        .add<Banner_Script>("Banner_Script")
        .add<PopupView>("PopupView")
        .add<MyScreenShot>("MyScreenShot")
        .add<MyOne>("MyOne");
}

} // namespace ads
