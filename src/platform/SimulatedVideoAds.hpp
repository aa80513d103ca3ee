#pragma once

// The secondary video-ad network as the simulation plays it: initialisation succeeds for a
// decimal game identifier, placements load in `load_seconds` and fill by the `fill` share,
// and a shown placement goes up on the shared SimulatedAdScreen; a rewarded placement closed
// before its countdown ends completes as skipped. Every notification runs in advance().

#include "platform/AdFillShare.hpp"
#include "platform/AdSimulation.hpp"
#include "platform/AdTimeline.hpp"
#include "platform/SimulatedAdScreen.hpp"
#include "platform/VideoAdNetwork.hpp"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace platform {

class SimulatedVideoAds : public VideoAdNetwork {
  public:
    static constexpr const char* kName = "video network";

    // `rewarded_placements` are the placements that reward; the screen is shared with the
    // other simulated network.
    SimulatedVideoAds(AdNetworkBehaviour behaviour, std::shared_ptr<SimulatedAdScreen> screen,
                      std::set<std::string> rewarded_placements = {"Rewarded_Android"});
    ~SimulatedVideoAds() override;
    SimulatedVideoAds(const SimulatedVideoAds&) = delete;
    SimulatedVideoAds& operator=(const SimulatedVideoAds&) = delete;

    [[nodiscard]] bool is_initialized() const override { return initialized_; }
    void initialize(const std::string& game_id, bool test_mode,
                    std::weak_ptr<VideoAdListener> listener) override;
    void load(const std::string& placement, std::weak_ptr<VideoAdListener> listener) override;
    void show(const std::string& placement, std::weak_ptr<VideoAdListener> listener) override;

    void on_frame(double real_seconds) override;

    // --- the simulation's own controls ---------------------------------------------------
    [[nodiscard]] int loads(const std::string& placement) const;
    [[nodiscard]] int all_loads() const;
    [[nodiscard]] const std::string& game_id() const { return game_id_; }

  private:
    enum class State { Loading, Loaded, Showing };
    using Notice = std::function<void(VideoAdListener&)>;

    // Tells the listener at the next advance, if it still exists then.
    void tell(const std::weak_ptr<VideoAdListener>& listener, Notice notice, double delay = 0);
    void finish_loading(const std::string& placement, const std::weak_ptr<VideoAdListener>& to);
    void start_showing(const std::string& placement, const std::weak_ptr<VideoAdListener>& to);

    AdNetworkBehaviour behaviour_;
    std::shared_ptr<SimulatedAdScreen> screen_;
    std::set<std::string> rewarded_;
    AdTimeline timeline_;
    AdFillShare fills_;
    bool initialized_ = false;
    std::string game_id_;
    std::map<std::string, State> placements_;
    std::map<std::string, int> loads_;
    int panel_ = 0;
};

} // namespace platform
