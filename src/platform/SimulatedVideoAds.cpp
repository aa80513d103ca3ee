/*
 * Plays a video network in which a placement moves from absent to Loading, Loaded and Showing, and
 * is absent again once it closes or gets no fill. load() and show() put their work on timeline_,
 * and on_frame() advances that and the shared screen, from where listeners are told. Listeners are
 * held weakly, so one that is gone by then is skipped. Loads and shows are refused until
 * initialization has completed.
 */
#include "platform/SimulatedVideoAds.hpp"

#include <cctype>

namespace platform {

namespace {

// Accepts 1 to 16 decimal digits: "1234567" passes, while "12a" and a string of 17 digits do not.
bool is_game_id(const std::string& id) {
    if (id.empty() || id.size() > 16)
        return false;
    for (const char c : id)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

SimulatedVideoAds::SimulatedVideoAds(AdNetworkBehaviour behaviour,
                                     std::shared_ptr<SimulatedAdScreen> screen,
                                     std::set<std::string> rewarded_placements)
    : behaviour_(behaviour), screen_(std::move(screen)), rewarded_(std::move(rewarded_placements)),
      fills_(behaviour.fill) {}

SimulatedVideoAds::~SimulatedVideoAds() {
    // The panel's closing callback captures this object, and the shared screen can outlive it.
    // panel_ is 0 when nothing of this network is up.
    screen_->cancel(panel_);
}

void SimulatedVideoAds::on_frame(double real_seconds) {
    timeline_.advance(real_seconds);
    screen_->advance(real_seconds, this);
}

void SimulatedVideoAds::tell(const std::weak_ptr<VideoAdListener>& listener, Notice notice,
                             double delay) {
    timeline_.after(delay, [listener, notice = std::move(notice)] {
        // The lock also keeps the listener alive until the notice returns.
        if (const auto alive = listener.lock())
            notice(*alive);
    });
}

void SimulatedVideoAds::initialize(const std::string& game_id, bool /*test_mode*/,
                                   std::weak_ptr<VideoAdListener> listener) {
    if (!is_game_id(game_id)) {
        tell(listener, [game_id](VideoAdListener& l) {
            l.on_initialization_failed("INVALID_ARGUMENT",
                                       "The game identifier \"" + game_id + "\" is not valid.");
        });
        return;
    }
    tell(listener, [this, game_id](VideoAdListener& l) {
        // Set within the notice, just before the listener hears of it, so the listener can call
        // load() from on_initialization_complete().
        initialized_ = true;
        game_id_ = game_id;
        l.on_initialization_complete();
    });
}

void SimulatedVideoAds::load(const std::string& placement,
                             std::weak_ptr<VideoAdListener> listener) {
    // Counts the request before any check, so refused and repeated loads are included.
    ++loads_[placement];
    if (!initialized_) {
        tell(listener, [placement](VideoAdListener& l) {
            l.on_ad_failed_to_load(placement, "NOT_INITIALIZED", "The network is not initialized.");
        });
        return;
    }
    // A load in flight answers for both; a loaded placement says so again.
    if (const auto it = placements_.find(placement); it != placements_.end()) {
        if (it->second == State::Loaded)
            tell(listener, [placement](VideoAdListener& l) { l.on_ad_loaded(placement); });
        return;
    }
    // The entry makes later load() calls return early until this one is settled; finish_loading()
    // tells the listener passed here.
    placements_[placement] = State::Loading;
    timeline_.after(behaviour_.load_seconds,
                    [this, placement, listener] { finish_loading(placement, listener); });
}

void SimulatedVideoAds::finish_loading(const std::string& placement,
                                       const std::weak_ptr<VideoAdListener>& to) {
    const auto it = placements_.find(placement);
    if (it == placements_.end() || it->second != State::Loading)
        return;
    if (!fills_.next()) {
        // Removing the entry lets the next load() try again; left at Loading, it would turn each
        // later request away.
        placements_.erase(it);
        tell(to, [placement](VideoAdListener& l) {
            l.on_ad_failed_to_load(placement, "NO_FILL", "No ad to show for this placement.");
        });
        return;
    }
    it->second = State::Loaded;
    tell(to, [placement](VideoAdListener& l) { l.on_ad_loaded(placement); });
}

void SimulatedVideoAds::show(const std::string& placement,
                             std::weak_ptr<VideoAdListener> listener) {
    timeline_.after(0, [this, placement, listener] { start_showing(placement, listener); });
}

// The checks are made when the show comes up on the timeline, so a placement that finished loading
// after show() was called can still pass. A refusal leaves a loaded placement loaded, ready for
// another show().
void SimulatedVideoAds::start_showing(const std::string& placement,
                                      const std::weak_ptr<VideoAdListener>& to) {
    // error and message are kept as bare pointers until the notice runs, so pass string literals
    // or text that lasts as long.
    const auto refuse = [&](const char* error, const char* message) {
        tell(to, [placement, error, message](VideoAdListener& l) {
            l.on_show_failure(placement, error, message);
        });
    };
    const auto it = placements_.find(placement);
    if (!initialized_)
        return refuse("NOT_INITIALIZED", "The network is not initialized.");
    if (it == placements_.end() || it->second != State::Loaded)
        return refuse("NOT_READY", "The placement is not loaded.");
    if (behaviour_.show_fails)
        return refuse("INTERNAL_ERROR", "The advertisement failed to show.");
    const bool rewarded = rewarded_.count(placement) > 0;
    panel_ = screen_->open(
        {0, kName, placement, behaviour_.show_seconds, rewarded}, behaviour_.watch,
        [this, placement, to](bool watched) {
            panel_ = 0;
            // Erased before the listener is told, so it can load the same placement again from
            // on_show_complete(); with the entry still at Showing, that load() would do nothing.
            placements_.erase(placement);
            const auto completion = watched ? ShowCompletion::Completed : ShowCompletion::Skipped;
            if (const auto alive = to.lock())
                alive->on_show_complete(placement, completion);
        },
        this);
    if (panel_ == 0)
        return refuse("SCREEN_BUSY", "Another advertisement is on the screen.");
    // Until the panel closes, a second show() is refused as NOT_READY and load() starts nothing.
    it->second = State::Showing;
    if (const auto alive = to.lock())
        alive->on_show_start(placement);
}

int SimulatedVideoAds::loads(const std::string& placement) const {
    // Uses find so that asking about a placement never loaded gives 0 and adds no entry.
    const auto it = loads_.find(placement);
    return it == loads_.end() ? 0 : it->second;
}

int SimulatedVideoAds::all_loads() const {
    int total = 0;
    for (const auto& [placement, count] : loads_)
        total += count;
    return total;
}

} // namespace platform
