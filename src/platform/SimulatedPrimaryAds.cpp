/*
 * Plays an ad network on two threads: initialize() and report_app_state() queue tasks for a worker
 * thread, while loads and shows go through timeline_ and the shared screen, which on_frame()
 * advances. An Ad enters itself in live_ under its id, and scheduled work keeps that id instead of
 * a pointer to the ad. The work looks the id up with find() when it runs, so an ad destroyed in
 * the meantime is skipped. Handlers are reached through notify(), which does the same lookup.
 */
#include "platform/SimulatedPrimaryAds.hpp"

#include <cctype>

namespace platform {

const char* to_string(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    case AdFormat::RewardedInterstitial:
        return "rewarded interstitial";
    case AdFormat::AppOpen:
        return "app open";
    }
    // Reached just when the value is none of the enumerators above.
    return "advertisement";
}

const char* to_string(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

namespace {

bool is_rewarded(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

// Empty text is refused, which is what makes is_ad_unit() turn down a missing half. The cast
// matters because isdigit is undefined for negative char values.
bool all_digits(const std::string& text) {
    if (text.empty())
        return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// "<account number>/<unit number>", both decimal.
bool is_ad_unit(const std::string& unit) {
    // Splits at the first slash: "12/34" passes, "12/" fails on its empty second half, and "1/2/3"
    // fails because "2/3" holds a slash.
    const auto slash = unit.find('/');
    return slash != std::string::npos && all_digits(unit.substr(0, slash)) &&
           all_digits(unit.substr(slash + 1));
}

} // namespace

SimulatedPrimaryAds::Ad* SimulatedPrimaryAds::find(int id) const {
    const auto it = live_.find(id);
    return it == live_.end() ? nullptr : it->second;
}

// One advertisement: loading, loaded, on the screen, shown (used up) or destroyed.
class SimulatedPrimaryAds::Ad : public PrimaryAd {
  public:
    enum class State { Loading, Loaded, Failed, Showing, Shown, Destroyed };

    Ad(SimulatedPrimaryAds& network, int id, AdRequest request, AdEvents events)
        : network_(network), id_(id), request_(std::move(request)), events_(std::move(events)) {
        // live_ holds a plain pointer and owns nothing; the caller owns the ad, and destroy()
        // takes the entry out again.
        network_.live_[id_] = this;
        network_.timeline_.after(network_.behaviour_.load_seconds, [&network = network_, id] {
            if (Ad* ad = network.find(id))
                ad->finish_loading();
        });
    }
    ~Ad() override { destroy(); }

    [[nodiscard]] AdFormat format() const override { return request_.format; }
    [[nodiscard]] bool is_loaded() const override { return state_ == State::Loaded; }

    // A banner needs no show(), since finish_loading() puts it up. Other formats wait for the
    // timeline, and their state is checked then, not at this call.
    void show() override {
        if (request_.format == AdFormat::Banner)
            return;
        network_.timeline_.after(0, [&network = network_, id = id_] {
            if (Ad* ad = network.find(id))
                ad->go_on_screen();
        });
    }

    // Runs at most once, so an explicit call followed by the destructor is harmless. Erasing the
    // id from live_ is what silences loads, shows and notifications still scheduled for this ad.
    void destroy() override {
        if (state_ == State::Destroyed)
            return;
        state_ = State::Destroyed;
        network_.screen_->cancel(panel_);
        // Only the latest banner to load owns the slot: if banner 1 loads and then banner 2, the
        // owner is 2, and destroying 1 leaves banner 2 up. Ids start at 1, so 0 means no owner.
        if (network_.banner_owner_ == id_) {
            network_.screen_->hide_banner();
            network_.banner_owner_ = 0;
        }
        network_.live_.erase(id_);
    }

    AdEvents& events() { return events_; }

  private:
    void finish_loading() {
        // Checked before fills_.next(), so a malformed unit does not use up a turn of the fill
        // sequence.
        if (!is_ad_unit(request_.ad_unit)) {
            state_ = State::Failed;
            failed_to_load({"INVALID_REQUEST", "Invalid ad unit \"" + request_.ad_unit + "\"."});
            return;
        }
        if (!network_.fills_.next()) {
            state_ = State::Failed;
            failed_to_load({"NO_FILL", "No fill."});
            return;
        }
        state_ = State::Loaded;
        if (request_.format == AdFormat::Banner) {
            network_.screen_->show_banner({kName, request_.banner_x, request_.banner_y, 320, 50});
            network_.banner_owner_ = id_;
        }
        network_.notify(id_, [](AdEvents& e) { return e.loaded; });
    }

    void failed_to_load(AdError error) {
        network_.notify(id_, [&error](AdEvents& e) {
            // The wrapper is never empty, so notify() cannot tell that the handler inside it is;
            // hence the test of f. It copies both the handler and the error, as the outer capture
            // is only a reference.
            return [f = e.failed_to_load, error] {
                if (f)
                    f(error);
            };
        });
    }

    void failed_to_show(AdError error) {
        network_.notify(id_, [&error](AdEvents& e) {
            return [f = e.failed_to_show, error] {
                if (f)
                    f(error);
            };
        });
    }

    void go_on_screen() {
        if (state_ == State::Shown || state_ == State::Showing) {
            failed_to_show({"ALREADY_SHOWN", "The ad has already been shown."});
            return;
        }
        // Covers an ad still loading as well as one that failed to load.
        if (state_ != State::Loaded) {
            failed_to_show({"NOT_READY", "The ad is not ready to be shown."});
            return;
        }
        // This refusal and SCREEN_BUSY leave the state at Loaded, so the same ad can be shown
        // again later.
        if (network_.behaviour_.show_fails) {
            failed_to_show({"INTERNAL_ERROR", "The ad failed to show."});
            return;
        }
        SimulatedAdScreen::Panel panel{0, kName, to_string(request_.format),
                                       network_.behaviour_.show_seconds,
                                       is_rewarded(request_.format)};
        panel_ = network_.screen_->open(
            panel, network_.behaviour_.watch,
            [&network = network_, id = id_](bool watched) {
                // The panel may close many frames later, so the ad is looked up by id here too.
                if (Ad* ad = network.find(id))
                    ad->leave_screen(watched);
            },
            &network_);
        if (panel_ == 0) {
            failed_to_show({"SCREEN_BUSY", "Another ad is on the screen."});
            return;
        }
        // Set before any handler runs, so a handler that calls show() again gets ALREADY_SHOWN.
        state_ = State::Showing;
        // Any handler may destroy this advertisement: only locals are used from here on.
        SimulatedPrimaryAds& network = network_;
        const int id = id_;
        network.notify(id, [](AdEvents& e) { return e.opened; });
        network.notify(id, [](AdEvents& e) { return e.impression; });
        network.notify(id, [](AdEvents& e) {
            return [f = e.paid] {
                if (f)
                    f("USD", 1000);
            };
        });
    }

    // The fields are settled before the handlers run, so one that destroys the ad finds no panel
    // left to cancel. The reward is told before the closing: a rewarded ad watched to the end
    // gives earned_reward then closed, while an interstitial gives closed alone.
    void leave_screen(bool watched) {
        panel_ = 0;
        state_ = State::Shown;
        SimulatedPrimaryAds& network = network_;
        const int id = id_;
        if (watched && is_rewarded(request_.format))
            network.notify(id, [](AdEvents& e) { return e.earned_reward; });
        network.notify(id, [](AdEvents& e) { return e.closed; });
    }

    SimulatedPrimaryAds& network_;
    int id_;
    AdRequest request_;
    AdEvents events_;
    State state_ = State::Loading;
    // The id of the open panel, 0 while the ad is not on the screen.
    int panel_ = 0;
};

SimulatedPrimaryAds::SimulatedPrimaryAds(AdNetworkBehaviour behaviour,
                                         std::shared_ptr<SimulatedAdScreen> screen)
    : behaviour_(behaviour), screen_(std::move(screen)), fills_(behaviour.fill),
      thread_([this] { run_own_thread(); }) {}

SimulatedPrimaryAds::~SimulatedPrimaryAds() {
    {
        // The flag is set under the lock so that the worker cannot test it, miss the wake-up and
        // then sleep for good, which would hang the join.
        std::lock_guard lock(task_mutex_);
        stopping_ = true;
    }
    task_ready_.notify_all();
    thread_.join();
    // Advertisements still held elsewhere must not reach back into a network that is gone.
    for (auto& [id, ad] : std::map<int, Ad*>(live_))
        ad->destroy();
}

void SimulatedPrimaryAds::initialize(std::function<void()> done) {
    initialize_called_ = true;
    // done runs on the worker thread; a handler that touches the game's state has to pass that
    // work to run_on_main_thread().
    on_own_thread([done = std::move(done)] {
        if (done)
            done();
    });
}

void SimulatedPrimaryAds::set_app_state_listener(std::function<void(AppState)> listener) {
    // Waits for a running listener to return, so after this call the former one is neither running
    // nor called again.
    std::lock_guard lock(listener_mutex_);
    app_state_listener_ = std::move(listener);
}

void SimulatedPrimaryAds::report_app_state(AppState state) {
    on_own_thread([this, state] {
        std::lock_guard lock(listener_mutex_);
        if (app_state_listener_)
            app_state_listener_(state);
    });
}

void SimulatedPrimaryAds::run_on_main_thread(std::function<void()> work) {
    std::lock_guard lock(main_mutex_);
    main_work_.push_back(std::move(work));
}

std::unique_ptr<PrimaryAd> SimulatedPrimaryAds::load(const AdRequest& request, AdEvents events) {
    // Counted when asked for, whatever the outcome. Ids only go up, so late work for a destroyed
    // ad cannot reach a newer one.
    ++loads_[request.format];
    return std::make_unique<Ad>(*this, next_id_++, request, std::move(events));
}

void SimulatedPrimaryAds::open_ad_inspector(std::function<void(std::optional<AdError>)> closed) {
    timeline_.after(0, [closed = std::move(closed)] {
        if (closed)
            closed(std::nullopt);
    });
}

void SimulatedPrimaryAds::on_frame(double real_seconds) {
    // The simulated network answers within a frame, however fast the frames run, so that a
    // run on the fixed-step clock is the same every time.
    wait_for_reports();
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(main_mutex_);
        // Taken out under the lock but run without it, so work may itself call
        // run_on_main_thread(); what it adds waits for the next frame. Coming after
        // wait_for_reports(), this also picks up work the reports have just handed over.
        work.swap(main_work_);
    }
    for (auto& w : work)
        if (w)
            w();
    timeline_.advance(real_seconds);
    screen_->advance(real_seconds, this);
}

void SimulatedPrimaryAds::wait_for_reports() {
    std::unique_lock lock(task_mutex_);
    // An empty queue is not enough: the last task has already been popped while it still runs, and
    // task_running_ covers that gap. Called from a task on the worker thread, this would wait for
    // itself.
    tasks_done_.wait(lock, [this] { return tasks_.empty() && !task_running_; });
}

int SimulatedPrimaryAds::loads(AdFormat format) const {
    const auto it = loads_.find(format);
    return it == loads_.end() ? 0 : it->second;
}

int SimulatedPrimaryAds::all_loads() const {
    int total = 0;
    for (const auto& [format, count] : loads_)
        total += count;
    return total;
}

void SimulatedPrimaryAds::on_own_thread(std::function<void()> task) {
    {
        std::lock_guard lock(task_mutex_);
        tasks_.push_back(std::move(task));
    }
    task_ready_.notify_one();
}

void SimulatedPrimaryAds::run_own_thread() {
    std::unique_lock lock(task_mutex_);
    for (;;) {
        task_ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        // Tested instead of stopping_, so tasks queued before the stop still run: with two left,
        // both finish before the thread ends.
        if (tasks_.empty())
            return;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        task_running_ = true;
        // Tasks run unlocked, so they can queue further tasks and other threads are not held up
        // meanwhile.
        lock.unlock();
        task();
        lock.lock();
        task_running_ = false;
        if (tasks_.empty())
            tasks_done_.notify_all();
    }
}

// Looks the advertisement up afresh for each notification: a handler may destroy it, and then
// nothing more of it is told.
void SimulatedPrimaryAds::notify(int id, const Pick& pick) {
    Ad* ad = find(id);
    if (!ad)
        return;
    // The callback is a copy of its own, so a handler that destroys the ad, and its AdEvents with
    // it, does not destroy the function being run.
    const std::function<void()> callback = pick(ad->events());
    if (callback)
        callback();
}

} // namespace platform
