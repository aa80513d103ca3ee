/*
 * Picks by platform which banners show: on Android, start hides the canvas banner and this node,
 * elsewhere it shows the canvas one.
 */
#include "ads/Banner_Script.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/NodeRef.hpp"
#include "platform/PlatformKind.hpp"

namespace ads {

void Banner_Script::describe(engine::Describe<Banner_Script>& d) {
    d.operation("close_title_banner", &Banner_Script::close_title_banner);
}

void Banner_Script::start() {
    core::Global* global = core::Global::find(game());
    shared<Banner_ScriptShared>().Global = global;
    // Without a Global neither banner is touched, so both keep the state the scene gave them.
    if (!global)
        return;
    const bool android = game().app().platform() == platform::PlatformKind::Android;
    if (engine::NodeRef banner = global->canvas_find("inventory/Android_banner"))
        banner->set_active(!android);
    if (android)
        node().set_active(false);
}

void Banner_Script::close_title_banner() {
    node().set_active(false);
}

} // namespace ads
