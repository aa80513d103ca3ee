#pragma once

// The primary ad network as the simulation plays it: loads take `load_seconds` and fill by
// the `fill` share, full-screen advertisements go up on the shared SimulatedAdScreen, and
// rewarded ones reward when watched to the end. Initialisation and app-state changes are
// reported from a real thread of the network's own, as the real network does; everything
// else happens in advance(), on the game's thread.

#include "platform/AdFillShare.hpp"
#include "platform/AdSimulation.hpp"
#include "platform/AdTimeline.hpp"
#include "platform/PrimaryAdNetwork.hpp"
#include "platform/SimulatedAdScreen.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace platform {

class SimulatedPrimaryAds : public PrimaryAdNetwork {
  public:
    static constexpr const char* kName = "primary network";

    // The screen is shared with the other simulated network.
    SimulatedPrimaryAds(AdNetworkBehaviour behaviour, std::shared_ptr<SimulatedAdScreen> screen);
    // Stops the network's thread after it has delivered what it was given.
    ~SimulatedPrimaryAds() override;
    SimulatedPrimaryAds(const SimulatedPrimaryAds&) = delete;
    SimulatedPrimaryAds& operator=(const SimulatedPrimaryAds&) = delete;

    void set_ios_app_pause_on_background(bool pause) override { ios_pause_ = pause; }
    void set_request_configuration(const RequestConfiguration& configuration) override {
        configuration_ = configuration;
    }
    void initialize(std::function<void()> done) override;
    void set_app_state_listener(std::function<void(AppState)> listener) override;
    void run_on_main_thread(std::function<void()> work) override;
    [[nodiscard]] std::unique_ptr<PrimaryAd> load(const AdRequest& request,
                                                  AdEvents events) override;
    void open_ad_inspector(std::function<void(std::optional<AdError>)> closed) override;

    // Waits until the network's thread has delivered its reports (the simulated network
    // answers within a frame), runs the work handed to the game's thread, then moves loads
    // and shows on.
    void on_frame(double real_seconds) override;

    // --- the simulation's own controls (game's thread unless said otherwise) -------------
    [[nodiscard]] SimulatedAdScreen& screen() { return *screen_; }
    // The app went to the background or came back; reported from the network's thread.
    // Callable from any thread.
    void report_app_state(AppState state);
    // Blocks until the network's thread has delivered every report asked for so far.
    void wait_for_reports();

    [[nodiscard]] bool initialize_called() const { return initialize_called_; }
    [[nodiscard]] bool ios_pause_on_background() const { return ios_pause_; }
    [[nodiscard]] const RequestConfiguration& configuration() const { return configuration_; }
    // How many advertisements of the format were asked for.
    [[nodiscard]] int loads(AdFormat format) const;
    [[nodiscard]] int all_loads() const;

  private:
    class Ad;
    friend class Ad;

    void on_own_thread(std::function<void()> task);
    void run_own_thread();
    [[nodiscard]] Ad* find(int id) const;
    // Which notification of an advertisement to deliver, as a call ready to run.
    using Pick = std::function<std::function<void()>(AdEvents&)>;
    void notify(int id, const Pick& pick);

    AdNetworkBehaviour behaviour_;
    std::shared_ptr<SimulatedAdScreen> screen_;
    AdTimeline timeline_;
    AdFillShare fills_;
    RequestConfiguration configuration_;
    bool ios_pause_ = true;
    bool initialize_called_ = false;
    std::map<int, Ad*> live_;
    int next_id_ = 1;
    int banner_owner_ = 0;
    std::map<AdFormat, int> loads_;

    std::mutex main_mutex_; // guards main_work_
    std::vector<std::function<void()>> main_work_;
    std::mutex listener_mutex_; // held while the app-state listener runs
    std::function<void(AppState)> app_state_listener_;
    std::mutex task_mutex_; // guards the network thread's queue
    std::condition_variable task_ready_, tasks_done_;
    std::deque<std::function<void()>> tasks_;
    bool task_running_ = false;
    bool stopping_ = false;
    std::thread thread_; // last: starts once everything above exists
};

} // namespace platform
