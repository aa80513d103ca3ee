/*
 * Runs advertisements from a primary and a video network, turns to one when the other has nothing
 * to show, and unlocks a walkthrough video after a watched ad. start initializes both networks;
 * their completion callbacks make the first load requests, and later events reload, retry or fall
 * back. The ad unit ids in use, the pause between interstitials and the walkthrough unlock sit in
 * a state shared through the game, while the loaded ads are held by the component. alive_ guards
 * callbacks that may outlast the component: on_destroyed resets it, and those holding a weak copy
 * check it before they act.
 */
#include "ads/EMP_Script.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "platform/Dialogs.hpp"

namespace ads {

using platform::AdError;
using platform::AdEvents;
using platform::AdFormat;
using platform::AdRequest;
using platform::PlatformKind;

// Some of these names are also passed to invoke as strings: RequestInterstitial, LoadRewardedAd,
// InitializeAds, final_ita_Ad and ad_value_fun. A renamed operation has to change in both places,
// and the compiler does not notice a mismatch.
void EMP_Script::describe(engine::Describe<EMP_Script>& d) {
    d.field("android_bta_ad", &EMP_Script::android_bta_ad)
        .field("android_ita_ad", &EMP_Script::android_ita_ad)
        .field("android_RV_ad", &EMP_Script::android_RV_ad)
        .field("android_ita_RV_ad", &EMP_Script::android_ita_RV_ad)
        .field("android_app_open_ad", &EMP_Script::android_app_open_ad)
        .field("_androidGameId", &EMP_Script::_androidGameId)
        .field("_iOSGameId", &EMP_Script::_iOSGameId)
        .field("main_ad_admob", &EMP_Script::main_ad_admob)
        .field("test_device_id", &EMP_Script::test_device_id)
        .field("app_open_keyword", &EMP_Script::app_open_keyword)
        .field("store_host", &EMP_Script::store_host)
        .operation("ShowBannerAds", &EMP_Script::ShowBannerAds)
        .operation("ita_mid_call", &EMP_Script::ita_mid_call)
        .operation("LoadInerstitialAd", &EMP_Script::LoadInerstitialAd)
        .operation("clear_main_ad_admob", &EMP_Script::clear_main_ad_admob)
        .operation("ShowRewardedAds", &EMP_Script::ShowRewardedAds)
        .operation("Show_Walkthrough_RewardedAds", &EMP_Script::Show_Walkthrough_RewardedAds)
        .operation("Show_Admob_Walkthrough_RewardedAds",
                   &EMP_Script::Show_Admob_Walkthrough_RewardedAds)
        .operation("RV_Closed", &EMP_Script::RV_Closed)
        .operation("Reward_climed", &EMP_Script::Reward_climed)
        .operation("Quit_fun", &EMP_Script::Quit_fun)
        .operation("Rating_Game", &EMP_Script::Rating_Game)
        .operation("Share_Game", &EMP_Script::Share_Game)
        .operation("ShowFirstInterestialAds", &EMP_Script::ShowFirstInterestialAds)
        .operation("Hide_Banner_Ad", &EMP_Script::Hide_Banner_Ad)
        .operation("Destroy_Interstitial_Ad", &EMP_Script::Destroy_Interstitial_Ad)
        .operation("OpenAdInspector", &EMP_Script::OpenAdInspector)
        .operation("load_ads_without_banner", &EMP_Script::load_ads_without_banner)
        .operation("InitializeAds", &EMP_Script::InitializeAds)
        .operation("RequestBanner", &EMP_Script::RequestBanner)
        .operation("RequestInterstitial", &EMP_Script::RequestInterstitial)
        .operation("ShowInterestialAds", &EMP_Script::ShowInterestialAds)
        .operation("Show_admob_InterestialAds", &EMP_Script::Show_admob_InterestialAds)
        .operation("final_ita_Ad", &EMP_Script::final_ita_Ad)
        .operation("ad_value_fun", &EMP_Script::ad_value_fun)
        .operation("LoadRewardedAd", &EMP_Script::LoadRewardedAd)
        .operation("Request_RV_Ad", &EMP_Script::Request_RV_Ad)
        .operation("Request_RV_Ita_Ad", &EMP_Script::Request_RV_Ita_Ad)
        .operation("ShowRewardedInterstitialAd", &EMP_Script::ShowRewardedInterstitialAd)
        .operation("LoadAppOpenAd", &EMP_Script::LoadAppOpenAd)
        .operation("ShowAppOpenAd", &EMP_Script::ShowAppOpenAd);
}

// alive_ points at this object but its deleter is empty, so it never frees the component. It
// exists to hand out weak pointers that expire once it is reset and no other shared copy is left.
EMP_Script::EMP_Script() : alive_(this, [](EMP_Script*) {}) {}

// The advertisements go before the network that made them, which the game keeps longer.
EMP_Script::~EMP_Script() = default;

// The static form reaches the shared state from a game alone, with no component at hand; the
// member form goes through it, so both see the same object.
EMP_ScriptShared& EMP_Script::state(engine::Game& game) {
    return game.shared<EMP_ScriptShared>();
}

EMP_ScriptShared& EMP_Script::state() const {
    return state(game());
}

// Null when the game's services hold no primary network, which is why the request methods below
// return early on it.
platform::PrimaryAdNetwork* EMP_Script::primary() const {
    return game().services().primary_ads.get();
}

platform::VideoAdNetwork* EMP_Script::video() const {
    return game().services().video_ads.get();
}

std::weak_ptr<EMP_Script> EMP_Script::self() const {
    return alive_;
}

// Wraps work for callbacks that may fire after the component is gone. The weak pointer is locked
// at the time of the call, not when the wrapper is made, so a late call does nothing.
std::function<void()> EMP_Script::while_alive(std::function<void(EMP_Script&)> work) const {
    return [self = self(), work = std::move(work)] {
        if (const auto alive = self.lock())
            work(*alive);
    };
}

// Looks the Global up again whenever the shared handle is empty, so a Global that was not there in
// on_created or start is still picked up later. The result can be null, and callers have to test
// it.
core::Global* EMP_Script::global() {
    engine::Handle<core::Global>& held = state().Global;
    if (!held)
        held = core::Global::find(game());
    return held.get();
}

// --- start-up ---------------------------------------------------------------------------

void EMP_Script::on_created() {
    state().Global = core::Global::find(game());
}

void EMP_Script::start() {
    state().Global = core::Global::find(game());
    // The rest of start relies on this test: initialize_primary_network uses the network pointer
    // without checking it.
    if (!has_networks()) {
        log().info("EMP_Script: this platform has no ad networks");
        return;
    }
    InitializeAds();
    initialize_primary_network();
}

// Removing the listener stops new app-state events, and resetting alive_ then turns hand-overs
// that are already queued for the main thread into calls that do nothing.
void EMP_Script::on_destroyed() {
    if (primary())
        primary()->set_app_state_listener(nullptr);
    alive_.reset();
}

void EMP_Script::InitializeAds() {
    if (!video())
        return;
    // A network that is already initialized is not initialized again; the completion handler is
    // called directly, so the placements still get loaded.
    if (video()->is_initialized()) {
        log().info("Advertisement is Initialized");
        on_initialization_complete();
        return;
    }
    log().info("Start Initialized");
    // Only the iPhone uses the iOS id; every other platform gets the Android one.
    _gameId = game().app().platform() == PlatformKind::IPhone ? _iOSGameId : _androidGameId;
    video()->initialize(_gameId, _testMode, std::shared_ptr<VideoAdListener>(alive_));
}

void EMP_Script::initialize_primary_network() {
    platform::PrimaryAdNetwork* network = primary();
    if (game().app().platform() == PlatformKind::IPhone)
        network->set_ios_app_pause_on_background(false);
    platform::RequestConfiguration configuration;
    configuration.child_directed = platform::RequestConfiguration::ChildDirected::Unspecified;
    configuration.test_devices = {platform::PrimaryAdNetwork::kEmulatorDevice, test_device_id};
    network->set_request_configuration(configuration);
    // These two arrive on the network's own thread: nothing is touched there but the hand-over.
    network->initialize([network, self = self()] {
        network->run_on_main_thread([self] {
            // The component may go between the hand-over and this run, so the weak pointer is
            // locked here and not on the network's thread.
            if (const auto alive = self.lock())
                alive->on_primary_initialized();
        });
    });
    network->set_app_state_listener([network, self = self()](platform::AppState app_state) {
        network->run_on_main_thread([self, app_state] {
            if (const auto alive = self.lock())
                alive->on_app_state_changed(app_state);
        });
    });
}

// Each request fills its own member, so the four loads do not wait for one another. The banner is
// not among them; it is requested through RequestBanner.
void EMP_Script::on_primary_initialized() {
    log().info("Initialization complete.");
    log().info("Ad_load Started.");
    RequestInterstitial();
    LoadAppOpenAd();
    Request_RV_Ad();
    Request_RV_Ita_Ad();
}

// Every return to the foreground is a chance for an app-open ad. ShowAppOpenAd decides whether one
// is held, unexpired and not already showing.
void EMP_Script::on_app_state_changed(platform::AppState app_state) {
    log().info(std::string("App State is ") + platform::to_string(app_state));
    if (app_state == platform::AppState::Foreground)
        ShowAppOpenAd();
}

// --- banner -----------------------------------------------------------------------------

void EMP_Script::ShowBannerAds() {
    // The banner on show is destroyed before bannerView takes the new one; with none on show this
    // does nothing.
    Hide_Banner_Ad();
    RequestBanner();
}

void EMP_Script::RequestBanner() {
    if (!primary())
        return;
    state().banner_id = android_bta_ad;
    AdRequest request;
    request.format = AdFormat::Banner;
    request.ad_unit = state().banner_id;
    request.banner_x = 0;
    request.banner_y = 0;
    // No show() follows for a banner, and as no events are given, a failed load is not retried
    // from here.
    bannerView = primary()->load(request, {});
    log().info("showing...banner");
}

void EMP_Script::Hide_Banner_Ad() {
    if (!bannerView)
        return;
    bannerView->destroy();
    bannerView.reset();
}

// --- interstitials ----------------------------------------------------------------------

void EMP_Script::RequestInterstitial() {
    if (!primary())
        return;
    // A request made by hand or by a closed ad replaces a retry that is still waiting; otherwise
    // that retry would fire later and replace the ad requested now.
    cancel_invoke("RequestInterstitial");
    state().interestial_id = android_ita_ad;
    AdEvents events;
    events.loaded = [this] {
        log().info("HandleAdLoaded event received");
        interstitial_retry_.reset();
    };
    events.failed_to_load = [this](const AdError& error) {
        // The wait comes from interstitial_retry_, which a successful load resets. The log cuts it
        // to whole seconds, so a wait of 2.5 is printed as 2 while invoke still gets 2.5.
        const float wait = interstitial_retry_.next();
        log().error("the interstitial did not load (" + error.code + ": " + error.message +
                    "); asking again in " + std::to_string(static_cast<int>(wait)) + " s");
        invoke("RequestInterstitial", wait);
    };
    events.opened = [this] { log().info("HandleAdOpening event received"); };
    // The next interstitial is requested as soon as this one closes, so that it has time to load
    // before the next show.
    events.closed = [this] { RequestInterstitial(); };
    AdRequest request;
    request.format = AdFormat::Interstitial;
    request.ad_unit = state().interestial_id;
    interstitial = primary()->load(request, std::move(events));
    log().info("load....itaaaa");
}

void EMP_Script::Destroy_Interstitial_Ad() {
    if (interstitial) {
        interstitial->destroy();
        interstitial.reset();
    }
    RequestInterstitial();
}

void EMP_Script::ShowInterestialAds() {
    if (!has_networks())
        return;
    // The primary network goes first when main_ad_admob is set or the video network is not ready.
    // Otherwise the video network goes first, and its false argument leaves the primary network
    // open as the fallback.
    if (main_ad_admob || !video_ready())
        show_primary_interstitial(true);
    else
        show_video_interstitial(false);
}

void EMP_Script::Show_admob_InterestialAds() {
    show_primary_interstitial(true);
}

// Shows the interstitial if it is loaded. Otherwise it requests a new one for a later call and,
// when may_fall_back allows it, lets the video network fill in now. The caller passes false when
// the video network has already failed in the same attempt.
void EMP_Script::show_primary_interstitial(bool may_fall_back) {
    if (!has_networks())
        return;
    if (!interstitial) {
        log().info("req...ita...1111");
    } else if (interstitial->is_loaded()) {
        interstitial->show();
        return;
    } else {
        log().info(std::string("request...ita...0000") + " " +
                   platform::to_string(interstitial->format()) + " " + state().interestial_id);
    }
    RequestInterstitial();
    if (may_fall_back && video_ready())
        show_video_interstitial(true);
}

void EMP_Script::show_video_interstitial(bool is_fallback) {
    // Set before show(), because a failure is reported through on_show_failure, and the fallback
    // chosen there reads this flag.
    video_interstitial_is_fallback_ = is_fallback;
    video()->show(kInterstitialPlacement, std::shared_ptr<VideoAdListener>(alive_));
}

// Keeps the two networks from passing one attempt back and forth. Video first:
// show_video_interstitial(false) fails, show_primary_interstitial(false) runs and may not return
// to video. Primary first: it has nothing loaded, show_video_interstitial(true) fails, and the
// attempt ends with a log line. While the title is loading, the game's own promotion is shown
// instead of either path.
void EMP_Script::fall_back_from_video_interstitial() {
    if (title_is_loading()) {
        show_promotion_interstitial();
        return;
    }
    // This show was the primary network's fallback already: one attempt falls back once.
    if (video_interstitial_is_fallback_) {
        log().info("no interstitial from either network this time");
        return;
    }
    show_primary_interstitial(false);
}

void EMP_Script::ShowFirstInterestialAds() {
    // Acts only while the title's progress bar is visible. The primary network is not tried at
    // this point: without a ready video network the promotion node appears.
    if (!title_is_loading())
        return;
    if (video_ready())
        show_video_interstitial(false);
    else
        show_promotion_interstitial();
}

// A missing Global or progress bar counts as not loading. The bar must be active in the whole
// hierarchy, so a hidden parent also gives false.
bool EMP_Script::title_is_loading() {
    core::Global* g = global();
    engine::NodeRef bar = g ? g->canvas_find("Title/ProgressBar") : nullptr;
    return bar && bar->active_in_hierarchy();
}

void EMP_Script::show_promotion_interstitial() {
    set_canvas_node("My_Ads/My_Ita", true);
}

void EMP_Script::set_canvas_node(const char* path, bool shown) {
    if (core::Global* g = global())
        g->show(path, shown);
}

// Limits these interstitials with ad_value. A call at 0 s shows the loader and clears the flag, at
// 3 s final_ita_Ad hides the loader and shows the ad, and calls are ignored until ad_value_fun
// sets the flag again at 240 s. The 240 s count from this call, not from the ad.
void EMP_Script::ita_mid_call() {
    EMP_ScriptShared& s = state();
    if (!s.ad_value)
        return;
    set_canvas_node("Ad_Loader", true);
    invoke("final_ita_Ad", 3);
    s.ad_value = false;
    invoke("ad_value_fun", 240);
}

void EMP_Script::final_ita_Ad() {
    set_canvas_node("Ad_Loader", false);
    ShowInterestialAds();
}

void EMP_Script::ad_value_fun() {
    state().ad_value = true;
}

void EMP_Script::clear_main_ad_admob() {
    main_ad_admob = false;
}

// --- the video network's placements -----------------------------------------------------

void EMP_Script::load_placement(const std::string& placement) {
    // A request made before the video network is ready is dropped silently, not queued;
    // on_initialization_complete asks for both placements again.
    if (video_ready())
        video()->load(placement, std::shared_ptr<VideoAdListener>(alive_));
}

void EMP_Script::LoadInerstitialAd() {
    load_placement(kInterstitialPlacement);
}

void EMP_Script::LoadRewardedAd() {
    load_placement(kRewardedPlacement);
}

void EMP_Script::load_ads_without_banner() {
    log().info(std::string("video network initialized: ") + (video_ready() ? "true" : "false"));
    LoadInerstitialAd();
    LoadRewardedAd();
}

void EMP_Script::on_initialization_complete() {
    log().info("video network initialization complete");
    LoadInerstitialAd();
    LoadRewardedAd();
}

void EMP_Script::on_initialization_failed(const std::string& error, const std::string& message) {
    log().error("video network initialization failed: " + error + " - " + message);
    // InitializeAds is tried again after 10 seconds, and again after each further failure, with no
    // limit on the number of attempts.
    invoke("InitializeAds", 10);
}

void EMP_Script::on_ad_loaded(const std::string& placement) {
    log().info("Ad Loaded: " + placement);
    // Only the rewarded placement has a ready flag and a retry delay to maintain; a loaded
    // interstitial is just logged.
    if (placement != kRewardedPlacement)
        return;
    state().Walthrough_Ad_Ready = true;
    rewarded_retry_.reset();
}

void EMP_Script::on_ad_failed_to_load(const std::string& placement, const std::string& error,
                                      const std::string& message) {
    log().error("Error showing Ad Unit " + placement + ": " + error + " - " + message);
    // The delay comes from rewarded_retry_, which on_ad_loaded resets once a rewarded ad arrives.
    if (placement == kRewardedPlacement)
        invoke("LoadRewardedAd", rewarded_retry_.next());
}

void EMP_Script::on_show_failure(const std::string& placement, const std::string& error,
                                 const std::string& message) {
    log().error("Error showing Ad Unit " + placement + ": " + error + " - " + message);
    // A failed rewarded show asks for a fresh ad at once, with no delay, while a failed
    // interstitial looks for a replacement to show now.
    if (placement == kRewardedPlacement)
        LoadRewardedAd();
    else if (placement == kInterstitialPlacement)
        fall_back_from_video_interstitial();
}

void EMP_Script::on_show_start(const std::string& /*placement*/) {
    game().set_time_scale(0);
}

void EMP_Script::on_show_click(const std::string& placement) {
    log().info("Ad Unit " + placement + " clicked");
}

void EMP_Script::on_show_complete(const std::string& placement,
                                  platform::ShowCompletion completion) {
    // Undoes the 0 from on_show_start before any branch can return, so it runs for each placement
    // and for skipped ads too. The scale becomes 1 whatever it was before the ad.
    game().set_time_scale(1);
    if (placement == kInterstitialPlacement) {
        LoadInerstitialAd();
        return;
    }
    if (placement != kRewardedPlacement)
        return;
    // A rewarded ad that was not watched to the end earns nothing; another is loaded so that the
    // player can try again.
    if (completion != platform::ShowCompletion::Completed) {
        LoadRewardedAd();
        return;
    }
    log().info("rewared Player");
    LoadInerstitialAd();
    state().walkthrough_enabled = true;
}

// --- rewarded formats -------------------------------------------------------------------

void EMP_Script::Request_RV_Ad() {
    if (!primary())
        return;
    state().Rewarded_video_id = android_RV_ad;
    AdEvents events;
    events.loaded = [this] { log().info("HandleRewardedAdLoaded event received"); };
    events.opened = [this] { log().info("HandleRewardedAdOpening event received"); };
    events.failed_to_show = [this](const AdError& error) {
        log().error("HandleRewardedAdFailedToShow event received with message: " + error.message);
    };
    // RV_Closed reads this flag when the ad closes, so the reward has to arrive before the closed
    // event; otherwise the player is told to watch a complete ad.
    events.earned_reward = [this] { state().walkthrough_enabled = true; };
    events.closed = [this] {
        log().info("HandleRewardedAdClosed event received");
        Request_RV_Ad();
        RV_Closed();
    };
    AdRequest request;
    request.format = AdFormat::Rewarded;
    request.ad_unit = state().Rewarded_video_id;
    rewardedAd = primary()->load(request, std::move(events));
    log().info("Request..RV");
}

void EMP_Script::Request_RV_Ita_Ad() {
    if (!primary())
        return;
    state().interestial_RV_id = android_ita_RV_ad;
    AdEvents events;
    events.loaded = [this] { keep_rewarded_interstitial(); };
    events.failed_to_load = [this](const AdError&) { loading_rewarded_interstitial_.reset(); };
    events.earned_reward = [this] {
        log().info("RV_ita_Ad..come1111");
        state().walkthrough_enabled = true;
    };
    AdRequest request;
    request.format = AdFormat::RewardedInterstitial;
    request.ad_unit = state().interestial_RV_id;
    loading_rewarded_interstitial_ = primary()->load(request, std::move(events));
}

// A loading ad waits in its own member and moves here only once loaded, so a non-null
// rewardedInterstitialAd has finished loading. This relies on the loaded event coming after load()
// has returned, since the loading member is assigned only then.
void EMP_Script::keep_rewarded_interstitial() {
    rewardedInterstitialAd = std::move(loading_rewarded_interstitial_);
}

void EMP_Script::ShowRewardedInterstitialAd() {
    // With no ad held, this call only starts a load and shows nothing; a later call can show the
    // result.
    if (!rewardedInterstitialAd) {
        Request_RV_Ita_Ad();
        return;
    }
    rewardedInterstitialAd->show();
}

// --- app-open ---------------------------------------------------------------------------

void EMP_Script::LoadAppOpenAd() {
    if (!primary())
        return;
    state().app_open_id = android_app_open_ad;
    AdEvents events;
    // The events treat the two members differently: a failed load clears only loading_app_open_,
    // so an ad already held in appOpenAd stays, while closing or failing to show drops appOpenAd.
    events.loaded = [this] { keep_app_open_ad(); };
    events.failed_to_load = [this](const AdError& error) {
        log().error("App Open ad failed to load with error: " + error.message);
        loading_app_open_.reset();
    };
    events.closed = [this] {
        log().info("App Open ad dismissed.");
        drop_app_open_ad();
    };
    events.failed_to_show = [this](const AdError& error) {
        log().error("App Open ad failed to present with error: " + error.message);
        drop_app_open_ad();
    };
    events.opened = [this] { log().info("App Open ad opened."); };
    events.impression = [this] { log().info("App Open ad recorded an impression."); };
    events.paid = [this](const std::string& currency, long long value) {
        log().info("App Open ad received a paid event. (currency: " + currency +
                   ", value: " + std::to_string(value));
    };
    AdRequest request;
    request.format = AdFormat::AppOpen;
    request.ad_unit = state().app_open_id;
    request.keywords = {app_open_keyword};
    request.landscape = true;
    loading_app_open_ = primary()->load(request, std::move(events));
}

// Expiry counts from the moment of loading, not from the request. The ad is then offered at once,
// without waiting for the next return to the foreground.
void EMP_Script::keep_app_open_ad() {
    log().info("App Open ad loaded. Please background the app and return.");
    appOpenAd = std::move(loading_app_open_);
    appOpenExpireTime = std::chrono::system_clock::now() + APPOPEN_TIMEOUT;
    ShowAppOpenAd();
}

// The showing flag is cleared even when no ad is held, since a flag left set would block every
// later ShowAppOpenAd.
void EMP_Script::drop_app_open_ad() {
    isShowingAppOpenAd = false;
    if (appOpenAd)
        appOpenAd->destroy();
    appOpenAd.reset();
}

void EMP_Script::ShowAppOpenAd() {
    // An ad is refused from the exact expiry time onwards, as the comparison includes equality.
    // Both expiry times are read from the system clock, so a changed device clock shifts the
    // limit.
    if (!appOpenAd || isShowingAppOpenAd || std::chrono::system_clock::now() >= appOpenExpireTime)
        return;
    // Set before show(), so that a foreground event arriving while the ad is up does not show it a
    // second time.
    isShowingAppOpenAd = true;
    appOpenAd->show();
}

void EMP_Script::OpenAdInspector() {
    if (!primary())
        return;
    log().info("Open ad Inspector.");
    // The inspector may answer after the component is gone, so the callback holds a weak pointer
    // and logs through the locked one.
    primary()->open_ad_inspector([self = self()](std::optional<AdError> error) {
        const auto alive = self.lock();
        if (!alive)
            return;
        if (error)
            alive->log().error("ad Inspector failed to open with error: " + error->message);
        else
            alive->log().info("Ad Inspector opened successfully.");
    });
}

// --- the walkthrough --------------------------------------------------------------------

void EMP_Script::ShowRewardedAds() {
    // On Android only, opens the walkthrough directly if it is unlocked, and otherwise offers an
    // ad for it. The preferred network is asked first: with main_ad_admob false, no video ad ready
    // and a loaded rewardedAd, the choice passes from Video to Primary. If neither network has an
    // ad, the video opens without one.
    if (game().app().platform() != PlatformKind::Android)
        return;
    const EMP_ScriptShared& s = state();
    if (s.walkthrough_enabled) {
        open_walkthrough_video();
        return;
    }
    const bool primary_has_one =
        (rewardedAd && rewardedAd->is_loaded()) || rewardedInterstitialAd != nullptr;
    const bool video_has_one = s.Walthrough_Ad_Ready;
    const Offer first = main_ad_admob ? Offer::Primary : Offer::Video;
    const Offer second = main_ad_admob ? Offer::Video : Offer::Primary;
    const auto ready = [&](Offer o) {
        return o == Offer::Primary ? primary_has_one : video_has_one;
    };
    if (ready(first))
        offer_walkthrough(first);
    else if (ready(second))
        offer_walkthrough(second);
    else
        open_walkthrough_video();
}

// Asks before an ad starts. Only the Watch button leads to one, from the network chosen by the
// caller; the other two just log. Where no dialogs exist nothing is shown, neither the ad nor the
// walkthrough.
void EMP_Script::offer_walkthrough(Offer offer) {
    platform::Dialogs* shown = dialogs("ShowRewardedAds");
    if (!shown)
        return;
    const std::string message = offer == Offer::Primary
                                    ? "Are you ready to watch an ad completely to see a video?"
                                    : "Are you ready to watch an ad completely to see a Video?";
    shown->three_button("Watch Walkthrough", message,
                        {"Watch", while_alive([offer](EMP_Script& c) {
                             if (offer == Offer::Primary)
                                 c.Show_Admob_Walkthrough_RewardedAds();
                             else
                                 c.Show_Walkthrough_RewardedAds();
                             c.log().info("Watch Button pressed");
                         })},
                        logging_button("", "Empty Button pressed"),
                        logging_button("No, thanks", "No Button pressed"));
}

void EMP_Script::open_walkthrough_video() {
    core::Global* g = global();
    if (!g)
        return;
    // The scheme is added here, so Global's youtube value has to come without one.
    game().app().open_url("https://" + g->youtube);
}

void EMP_Script::Show_Walkthrough_RewardedAds() {
    // The offer may be accepted some time after it was made, so readiness is tested again, and the
    // primary network stands in if the video network is not ready.
    if (video_ready())
        video()->show(kRewardedPlacement, std::shared_ptr<VideoAdListener>(alive_));
    else
        Show_Admob_Walkthrough_RewardedAds();
}

void EMP_Script::Show_Admob_Walkthrough_RewardedAds() {
    // Without a loaded rewarded ad, the rewarded interstitial takes its place if one is held, and
    // a new rewarded ad is requested for the next time.
    if (rewardedAd && rewardedAd->is_loaded()) {
        rewardedAd->show();
        return;
    }
    ShowRewardedInterstitialAd();
    Request_RV_Ad();
}

void EMP_Script::RV_Closed() {
    EMP_ScriptShared& s = state();
    // The unlock flag tells a finished ad from an abandoned one: if it is set there is nothing to
    // apologize for, and no dialog appears.
    if (s.walkthrough_enabled)
        return;
    Request_RV_Ad();
    s.Walthrough_Ad_Ready = false;
    if (platform::Dialogs* shown = dialogs("RV_Closed"))
        shown->info("Sorry", "Watch a ad complete to see walkthrough",
                    logging_button("Ok", "OK Button pressed"));
}

void EMP_Script::Reward_climed() {
    state().walkthrough_enabled = true;
}

// --- native dialogs ---------------------------------------------------------------------

platform::Dialogs* EMP_Script::dialogs(const char* operation) {
    // Returns null, after a warning, where the platform has no dialogs, so callers must test the
    // result. The operation name serves only to say in the log which call went unanswered.
    platform::Dialogs* shown = game().services().dialogs.get();
    if (!shown)
        log().warning(std::string(operation) + ": this platform shows no dialogs");
    return shown;
}

// Makes a button whose only effect is a log line. The line is moved into the callback, which
// therefore owns its text for as long as the dialog keeps the button.
platform::DialogButton EMP_Script::logging_button(std::string label, std::string line) const {
    return {std::move(label),
            while_alive([line = std::move(line)](EMP_Script& c) { c.log().info(line); })};
}

void EMP_Script::Quit_fun() {
    platform::Dialogs* shown = dialogs("Quit_fun");
    if (!shown)
        return;
    // Only Yes leaves the game; the other two buttons log and let play go on.
    shown->three_button(
        "Exit Game", "Do you really want to exit?", {"Yes", while_alive([](EMP_Script& c) {
                                                         c.game().app().quit();
                                                         c.log().info("Yes Button pressed");
                                                     })},
        logging_button("", "Later Button pressed"), logging_button("No", "No Button pressed"));
}

void EMP_Script::Rating_Game() {
    platform::Dialogs* shown = dialogs("Rating_Game");
    if (!shown)
        return;
    shown->three_button("Like this game?", "Please rate to support future updates!",
                        {"Rate app", while_alive([url = store_page_url()](EMP_Script& c) {
                             c.game().app().open_url(url);
                             c.log().info("Rate Button pressed");
                         })},
                        logging_button("later", "Later Button pressed"),
                        logging_button("No, thanks", "No Button pressed"));
}

void EMP_Script::Share_Game() {}

std::string EMP_Script::store_page_url() const {
    // The path begins with a slash, so store_host must include its scheme and not end in a slash.
    return store_host + "/store/apps/details?id=" + game().app().application_id();
}

} // namespace ads
