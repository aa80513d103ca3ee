/*
 * Checks two services of the desktop backend: opening web addresses and granting permissions.
 * Refusals are observed through the log, and granted permissions through a second instance built
 * on the same data folder.
 */
#ifdef FW_HAS_DESKTOP

#include "backends/desktop/DesktopAppServices.hpp"

#include "engine/Log.hpp"
#include "support/TestFolder.hpp"

#include <gtest/gtest.h>

namespace desktop {
namespace {

// Only web addresses may reach the system browser: anything else could start a program.
TEST(DesktopAppServices, RefusesEveryAddressButAWebOne) {
    engine::Log log;
    DesktopAppServices app(platform::PlatformKind::Desktop, testing_support::fresh_test_folder(),
                           log);
    // The near misses matter too: an empty address, and one that starts with HTTPS but lacks the
    // colon. Each warning quotes its address, so one shared log can tell them apart.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "",
                            "HTTPS//example.com", "ftp://example.com/"}) {
        app.open_url(url);
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                                 "not opening \"" + std::string(url) + "\": only http and https"))
            << url;
    }
}

TEST(DesktopAppServices, GrantsAPermissionAtOnceAndRemembersItForTheNextStart) {
    engine::Log log;
    const auto folder = testing_support::fresh_test_folder();
    {
        DesktopAppServices app(platform::PlatformKind::Android, folder, log);
        EXPECT_FALSE(app.has_permission("android.permission.POST_NOTIFICATIONS"));
        int answers = 0;
        app.request_permission("android.permission.POST_NOTIFICATIONS", [&](bool granted) {
            EXPECT_TRUE(granted);
            ++answers;
        });
        // The count shows that the callback ran exactly once, before the request returned.
        EXPECT_EQ(answers, 1);
    }
    // The first instance is gone by now, so the grant can only come from the folder. CAMERA was
    // never requested and must stay refused.
    DesktopAppServices next(platform::PlatformKind::Android, folder, log);
    EXPECT_TRUE(next.has_permission("android.permission.POST_NOTIFICATIONS"));
    EXPECT_FALSE(next.has_permission("android.permission.CAMERA"));
}

} // namespace
} // namespace desktop

#endif
