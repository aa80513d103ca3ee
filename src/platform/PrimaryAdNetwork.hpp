#pragma once

// The primary mobile ad network: five formats of advertisement, each an object that loads
// once and shows once, plus app-state notifications and a way back onto the game's thread.
//
// Threads: initialize's `done` and the app-state listener run on a thread of the network's
// own, never the game's; everything else (every AdEvents callback, the inspector's answer,
// the work given to run_on_main_thread) runs on the game's thread.

#include "platform/AdError.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
enum class AppState { Foreground, Background };

[[nodiscard]] const char* to_string(AdFormat format);
[[nodiscard]] const char* to_string(AppState state);

// What one advertisement asks for. An ad unit is "<account number>/<unit number>".
struct AdRequest {
    AdFormat format = AdFormat::Interstitial;
    std::string ad_unit;
    std::vector<std::string> keywords;
    // Banners: where the strip's top-left corner goes on the screen, in pixels; the strip has
    // the network's standard banner size.
    int banner_x = 0;
    int banner_y = 0;
    bool landscape = true; // app-open advertisements
};

// Notifications of one advertisement; any may be empty. `closed` follows `earned_reward`
// when a rewarded format was watched to the end.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failed_to_load;
    std::function<void()> opened;
    std::function<void(const AdError&)> failed_to_show;
    std::function<void()> impression;
    std::function<void(const std::string& currency, long long micros)> paid;
    std::function<void()> earned_reward;
    std::function<void()> closed;
};

// One advertisement. Destroying it (or the object) drops its notifications at once.
class PrimaryAd {
  public:
    virtual ~PrimaryAd() = default;
    [[nodiscard]] virtual AdFormat format() const = 0;
    // Loaded and not yet shown.
    [[nodiscard]] virtual bool is_loaded() const = 0;
    // Shows it full screen (a banner shows itself once loaded). An ad that is not loaded, or
    // was shown already, answers with failed_to_show.
    virtual void show() = 0;
    // Takes it off the screen and drops every notification still to come.
    virtual void destroy() = 0;
};

struct RequestConfiguration {
    enum class ChildDirected { Unspecified, Yes, No };
    ChildDirected child_directed = ChildDirected::Unspecified;
    // Devices that get test advertisements: kEmulatorDevice and device identifiers.
    std::vector<std::string> test_devices;
};

class PrimaryAdNetwork {
  public:
    static constexpr const char* kEmulatorDevice = "EMULATOR";

    virtual ~PrimaryAdNetwork() = default;

    // iOS only: whether the app's sound and time stop while an advertisement shows.
    virtual void set_ios_app_pause_on_background(bool pause) = 0;
    virtual void set_request_configuration(const RequestConfiguration& configuration) = 0;
    // Starts the network; `done` runs once, on the network's own thread.
    virtual void initialize(std::function<void()> done) = 0;
    // Called on the network's own thread each time the app goes to the background or comes
    // back. Replaces the previous listener; empty stops the notifications.
    virtual void set_app_state_listener(std::function<void(AppState)> listener) = 0;
    // Runs `work` on the game's thread at the start of the next frame. Callable from any
    // thread; work is run in the order given.
    virtual void run_on_main_thread(std::function<void()> work) = 0;
    // The game's loop, on its thread, at the start of every frame with the real seconds since
    // the last: runs the work handed over by run_on_main_thread, then the notifications due.
    virtual void on_frame(double real_seconds) = 0;

    // A new advertisement, loading at once; its events arrive on the game's thread.
    [[nodiscard]] virtual std::unique_ptr<PrimaryAd> load(const AdRequest& request,
                                                          AdEvents events) = 0;
    // The network's own diagnostics screen; `closed` tells whether it could open.
    virtual void open_ad_inspector(std::function<void(std::optional<AdError>)> closed) = 0;
};

} // namespace platform
