#pragma once

// The ad controller of the mobile builds. It initialises the primary ad network and the
// secondary video-ad network on its first frame, keeps one advertisement of each format
// loading or loaded, shows them when other components ask (by operation name), falls back
// from one network to the other, paces the interstitials after solved puzzles, offers the
// rewarded walkthrough, and opens the native dialogs for leaving and rating the game.
//
// Retries are bounded: a failed load is asked again after a growing delay (RetryDelay), and
// one attempt to show an interstitial falls back to the other network at most once.
//
// Threads: the primary network's initialisation and app-state reports arrive on its own
// thread; they are handed to the game's thread (run_on_main_thread) before anything else is
// done. Every other notification arrives on the game's thread. Callbacks that may outlive
// this component (dialogs, the other networks' notifications) hold it through a weak
// reference and do nothing once it is gone.

#include "ads/RetryDelay.hpp"
#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "platform/PrimaryAdNetwork.hpp"
#include "platform/VideoAdNetwork.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace core {
class Global;
}
namespace platform {
class Dialogs;
struct DialogButton;
} // namespace platform

namespace ads {

// Class-wide state of EMP_Script, as the running game keeps it.
struct EMP_ScriptShared {
    std::string banner_id;
    std::string interestial_id;
    std::string Rewarded_video_id;
    std::string interestial_RV_id;
    std::string app_open_id;
    bool walkthrough_enabled = false; // a rewarded advertisement was watched to the end
    bool Walthrough_Ad_Ready = false; // the video network's rewarded placement is loaded
    bool ad_value = true;             // a paced interstitial may be shown now
    engine::Handle<core::Global> Global;
};

class EMP_Script : public engine::Component, public platform::VideoAdListener {
  public:
    static constexpr const char* kInterstitialPlacement = "Interstitial_Android";
    static constexpr const char* kRewardedPlacement = "Rewarded_Android";

    // --- designer fields: the advertising accounts (the defaults are the simulated networks'
    // test units; a release build sets the publisher's own) ------------------------------
    std::string android_bta_ad = "1000000000000001/2000000001";
    std::string android_ita_ad = "1000000000000001/2000000002";
    std::string android_RV_ad = "1000000000000001/2000000003";
    std::string android_ita_RV_ad = "1000000000000001/2000000004";
    std::string android_app_open_ad = "1000000000000001/2000000005";
    std::string _androidGameId;
    std::string _iOSGameId;
    bool main_ad_admob = true; // the primary network is the first choice
    // A development device that gets test advertisements (32 hex digits).
    std::string test_device_id = "0123456789ABCDEF0123456789ABCDEF";
    // The one keyword of the app-open request.
    std::string app_open_keyword = "fernwick-sample";
    // Where the store's details page lives; the application identifier is the query.
    std::string store_host = "https://play.google.com";

    // --- other fields -------------------------------------------------------------------
    std::string _gameId;
    bool _testMode = false;
    std::unique_ptr<platform::PrimaryAd> bannerView;
    std::unique_ptr<platform::PrimaryAd> interstitial;
    std::unique_ptr<platform::PrimaryAd> rewardedAd;
    std::unique_ptr<platform::PrimaryAd> rewardedInterstitialAd; // kept once loaded
    std::unique_ptr<platform::PrimaryAd> appOpenAd;              // kept once loaded
    bool isShowingAppOpenAd = false;
    std::chrono::seconds APPOPEN_TIMEOUT = std::chrono::hours(4);
    std::chrono::system_clock::time_point appOpenExpireTime;

    EMP_Script();
    ~EMP_Script() override;

    static void describe(engine::Describe<EMP_Script>& d);
    [[nodiscard]] static EMP_ScriptShared& state(engine::Game& game);
    [[nodiscard]] EMP_ScriptShared& state() const;

    void on_created() override;
    // Initialises both networks (on platforms that have them).
    void start() override;
    void on_destroyed() override;

    // --- asked for by other components ---------------------------------------------------
    // Replaces the banner: the current one goes, a new one loads and shows at the top-left.
    void ShowBannerAds();
    // After a solved puzzle: unless one came in the last 240 s, shows Ad_Loader and 3 s later
    // an interstitial (ShowInterestialAds).
    void ita_mid_call();
    // Loads the video network's interstitial placement, when that network is initialised.
    void LoadInerstitialAd();
    void clear_main_ad_admob(); // the own-ads feed makes the video network the first choice
    // The Walkthrough button (Android only): once a rewarded advertisement was watched to the
    // end the video opens at once; else the offer dialog for the network that has one ready
    // (main_ad_admob decides which is asked first); with none ready, the video at once.
    void ShowRewardedAds();
    void Show_Walkthrough_RewardedAds();       // the video network's, else the primary's
    void Show_Admob_Walkthrough_RewardedAds(); // the primary's rewarded, else its rewarded
                                               // interstitial
    // The primary rewarded advertisement closed: without the reward, "Sorry" and a new one.
    void RV_Closed();
    void Reward_climed();
    // Native dialogs.
    void Quit_fun();
    void Rating_Game();
    void Share_Game();

    // --- for the scene's buttons and animation events ------------------------------------
    void ShowFirstInterestialAds();
    void Hide_Banner_Ad();
    void Destroy_Interstitial_Ad();
    void OpenAdInspector();
    void load_ads_without_banner();

    // --- the formats, and the steps run as delayed calls ---------------------------------
    // The video network's initialisation; a failure tries again 10 s later.
    void InitializeAds();
    void RequestBanner();
    // A new primary interstitial; a failed load asks again after 1 s, twice as long after
    // each further failure up to 5 minutes, and after 1 s again once one has loaded.
    void RequestInterstitial();
    // Shows an interstitial from the first-choice network, falling back to the other one at
    // most once in the attempt.
    void ShowInterestialAds();
    void Show_admob_InterestialAds();
    void final_ita_Ad();
    void ad_value_fun();
    // The video network's rewarded placement; a failed load asks again after 5 s, twice as
    // long after each further failure up to 5 minutes.
    void LoadRewardedAd();
    void Request_RV_Ad();
    void Request_RV_Ita_Ad();
    void ShowRewardedInterstitialAd();
    void LoadAppOpenAd();
    // Shows the kept app-open advertisement when it is not showing and has not expired.
    void ShowAppOpenAd();

    [[nodiscard]] std::string store_page_url() const;

    // --- the video network's notifications -----------------------------------------------
    void on_initialization_complete() override;
    void on_initialization_failed(const std::string& error, const std::string& message) override;
    void on_ad_loaded(const std::string& placement) override;
    void on_ad_failed_to_load(const std::string& placement, const std::string& error,
                              const std::string& message) override;
    void on_show_failure(const std::string& placement, const std::string& error,
                         const std::string& message) override;
    void on_show_start(const std::string& placement) override;
    void on_show_click(const std::string& placement) override;
    void on_show_complete(const std::string& placement,
                          platform::ShowCompletion completion) override;

  private:
    enum class Offer { Primary, Video };

    [[nodiscard]] platform::PrimaryAdNetwork* primary() const;
    [[nodiscard]] platform::VideoAdNetwork* video() const;
    [[nodiscard]] bool has_networks() const { return primary() && video(); }
    [[nodiscard]] bool video_ready() const { return video() && video()->is_initialized(); }
    [[nodiscard]] std::weak_ptr<EMP_Script> self() const;
    [[nodiscard]] std::function<void()> while_alive(std::function<void(EMP_Script&)> work) const;
    [[nodiscard]] core::Global* global();

    void initialize_primary_network();
    void on_primary_initialized();
    void on_app_state_changed(platform::AppState state);
    void show_primary_interstitial(bool may_fall_back);
    void show_video_interstitial(bool is_fallback);
    void fall_back_from_video_interstitial();
    [[nodiscard]] bool title_is_loading();
    void show_promotion_interstitial();
    void set_canvas_node(const char* path, bool shown);
    void load_placement(const std::string& placement);
    void keep_rewarded_interstitial();
    void keep_app_open_ad();
    void drop_app_open_ad();
    void offer_walkthrough(Offer offer);
    void open_walkthrough_video();
    [[nodiscard]] platform::Dialogs* dialogs(const char* operation);
    // A button that only logs `line` when pressed.
    [[nodiscard]] platform::DialogButton logging_button(std::string label, std::string line) const;

    // Shares this component's lifetime: weak references to it read empty once it is gone.
    std::shared_ptr<EMP_Script> alive_;
    RetryDelay interstitial_retry_{1, 300};
    RetryDelay rewarded_retry_{5, 300};
    bool video_interstitial_is_fallback_ = false;
    std::unique_ptr<platform::PrimaryAd> loading_rewarded_interstitial_;
    std::unique_ptr<platform::PrimaryAd> loading_app_open_;
};

} // namespace ads
