#pragma once

#include "AppServices.hpp"
#include "Dialogs.hpp"
#include "PictureSizes.hpp"
#include "PrimaryAdNetwork.hpp"
#include "PushNotifications.hpp"
#include "ScreenCapture.hpp"
#include "VideoAdNetwork.hpp"
#include "WebRequests.hpp"

#include <memory>

namespace platform {

// The outside world as one running game sees it. The program that starts the game fills it
// (simulated implementations for tests and headless runs, real ones for the desktop and web).
struct Services {
    std::unique_ptr<AppServices> app;
    std::unique_ptr<Dialogs> dialogs;                      // may be null: no dialogs are shown
    std::unique_ptr<ScreenCapture> screen_capture;         // may be null: nothing is captured
    std::unique_ptr<PushNotifications> push_notifications; // may be null: no notifications
    std::unique_ptr<PrimaryAdNetwork> primary_ads;         // may be null: no advertising
    std::unique_ptr<VideoAdNetwork> video_ads;             // may be null: no advertising
    std::unique_ptr<PictureSizes> picture_sizes;           // may be null: no size is known
    std::unique_ptr<WebRequests> web; // may be null: the game makes an offline one
};

} // namespace platform
