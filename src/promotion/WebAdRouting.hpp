#pragma once

// Web ad routing (the web build): reads the ad controller list, then, each time Global's
// play_web_ad asks, calls the host page's function of the provider that serves the host's
// domain. It carries out Global's check_website, play_web_ad and gd_ads_calling while it
// exists (core::WebAdLink); gd_ads_calling stays Global's. Its repeating schedules are never
// cancelled: each play on a domain of the repeating kind adds one more, for the rest of the run.
//
// Log lines, exactly: "not_load_json", "json_loaded", "apply_run_gd_ad", "apply_run_cpm",
// "apply_run_a4g_ad", "apply_run_adinplay_ad", "web_name..." + domain,
// "json_fail_run_gd_ad", "run_gd_ad", "run_cpm", "run_a4g_ad", "run_adinplay_ad",
// "other_gd_ad", "other_run_cpm", "other_run_a4g_ad", "other_run_adinplay_ad",
// "other_run_error_a4g_ad", "gd...playing".

#include "core/WebAdLink.hpp"
#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/WebFetch.hpp"

namespace core {
class Global;
struct Registry;
} // namespace core

namespace promotion {

class WebAdRouting : public engine::Component, public core::WebAdLink {
  public:
    static constexpr float kFirstProviderDelay = 10;
    static constexpr float kRepeatDelay = 20;
    static constexpr float kRepeatInterval = 300;

    static void describe(engine::Describe<WebAdRouting>& d);

    void on_created() override;
    void on_destroyed() override;

    // attempt 0: the distributor's Ad_Controller.json; 1: the maker's copy, after a network
    // error of attempt 0 only.
    void check_website(int attempt) override;
    void play_web_ad() override;
    // Global's gd_ads_calling, from this component's delayed and repeating calls.
    void gd_ads_calling();

  private:
    [[nodiscard]] core::Registry& registry() const;
    void routing_read(const std::string& text);
    void play_for_others(const std::string& others_ad);

    engine::WebFetch fetch_;
};

} // namespace promotion
