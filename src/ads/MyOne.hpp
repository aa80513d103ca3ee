#pragma once

// Sets up push notifications at start-up and, on Android, asks for the permission to post
// them until the player grants it.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"

#include <string>

namespace ads {

class MyOne : public engine::Component {
  public:
    static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";

    // The notification service's application identifier: an account setting of the scene.
    std::string appId = "00000000-0000-0000-0000-000000000000";

    static void describe(engine::Describe<MyOne>& d);

    void start() override;
    void Initialize();

  private:
    void ask_permission();
};

} // namespace ads
