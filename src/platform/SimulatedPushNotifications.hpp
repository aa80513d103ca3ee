#pragma once

#include "PushNotifications.hpp"

#include <string>
#include <vector>

namespace platform {

// Records what the game asked of the notification service.
class SimulatedPushNotifications : public PushNotifications {
  public:
    void set_log_level(Level level) override { log_level = level; }
    void set_alert_level(Level level) override { alert_level = level; }
    void initialize(const std::string& app_id) override { initialized_with.push_back(app_id); }

    Level log_level = Level::Warn;
    Level alert_level = Level::None;
    std::vector<std::string> initialized_with;
};

} // namespace platform
