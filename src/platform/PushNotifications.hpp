#pragma once

#include <string>

namespace platform {

// The push-notification service of the device.
class PushNotifications {
  public:
    enum class Level { None, Fatal, Error, Warn, Info, Debug, Verbose };

    virtual ~PushNotifications() = default;

    virtual void set_log_level(Level level) = 0;
    virtual void set_alert_level(Level level) = 0;
    virtual void initialize(const std::string& app_id) = 0;
};

} // namespace platform
