/*
 * Sets up the push service where the platform has one, then on Android requests the notification
 * permission if it has not been granted.
 */
#include "ads/MyOne.hpp"

#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "platform/PushNotifications.hpp"

namespace ads {

void MyOne::describe(engine::Describe<MyOne>& d) {
    d.field("appId", &MyOne::appId).operation("Initialize", &MyOne::Initialize);
}

void MyOne::start() {
    // The levels go in before Initialize, so they are already set when the service starts up.
    if (platform::PushNotifications* push = game().services().push_notifications.get()) {
        push->set_log_level(platform::PushNotifications::Level::Info);
        push->set_alert_level(platform::PushNotifications::Level::Fatal);
    }
    Initialize();
    if (game().app().platform() == platform::PlatformKind::Android)
        ask_permission();
}

void MyOne::Initialize() {
    log().info("Initializing with appId <b>" + appId + "</b>");
    if (platform::PushNotifications* push = game().services().push_notifications.get())
        push->initialize(appId);
    else
        log().warning("MyOne: this platform has no push notifications");
}

void MyOne::ask_permission() {
    platform::AppServices& app = game().app();
    const bool granted = app.has_permission(kPermission);
    log().info(std::string("permission_enabled ") + (granted ? "true" : "false"));
    // The outcome is not used here; as the check runs at each start, a refusal leads to another
    // request next time.
    if (!granted)
        app.request_permission(kPermission, nullptr);
}

} // namespace ads
