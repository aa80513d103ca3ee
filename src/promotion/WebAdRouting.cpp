/*
 * Chooses an advertisement provider by the host's domain, from lists fetched as JSON.
 * check_website loads them into the registry and play_web_ad reads them from there, so ad_json and
 * web_names are the link between the two. The gd provider is reached through Global after a delay,
 * the others by calling a function of the host page at once. When none of the lists holds the
 * domain, others_ad picks the provider.
 */
#include "promotion/WebAdRouting.hpp"

#include "core/Global.hpp"
#include "core/JsonHelper.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"

namespace promotion {

using platform::PlatformKind;

void WebAdRouting::describe(engine::Describe<WebAdRouting>& d) {
    d.operation("check_website", &WebAdRouting::check_website)
        .operation("play_web_ad", &WebAdRouting::play_web_ad)
        .operation("gd_ads_calling", &WebAdRouting::gd_ads_calling);
}

core::Registry& WebAdRouting::registry() const {
    return core::Global::registry(game());
}

void WebAdRouting::on_created() {
    registry().web_ads = this;
}

void WebAdRouting::on_destroyed() {
    // Another instance may have registered itself since; clearing its pointer would cut off the
    // wrong one.
    if (registry().web_ads == this)
        registry().web_ads = nullptr;
}

namespace {

// Plain substring search: "play.com" is also found inside "myplay.com", and an empty domain is
// found in any list.
bool lists(const std::string& list, const std::string& domain) {
    return list.find(domain) != std::string::npos;
}

} // namespace

void WebAdRouting::check_website(int attempt) {
    const core::Settings& settings = registry().settings;
    const std::string url =
        (attempt == 0 ? settings.distributor_files : settings.maker_files) + "Ad_Controller.json";
    fetch_.text(*this, url, [this, attempt](const platform::WebAnswer& answer) {
        // At most two requests are made: a network error of attempt 1 ends the search with ad_json
        // false, which sends play_web_ad to gd_ads_calling.
        if (answer.network_error) {
            log().info("not_load_json");
            registry().ad_json = false;
            if (attempt == 0)
                check_website(1);
            return;
        }
        if (answer.done)
            routing_read(answer.text);
    });
}

void WebAdRouting::routing_read(const std::string& text) {
    core::Registry& r = registry();
    // Set before the array is looked at, so a file without entries still counts as loaded and
    // play_web_ad then works with a default WebNames.
    r.ad_json = true;
    r.web_names = core::JsonHelper::GetArray<core::WebNames>(text);
    log().info("json_loaded");
    if (r.web_names.empty())
        return;
    const core::WebNames& names = r.web_names[0];
    const std::string& domain = r.website_name;
    // This chain only logs the match. play_web_ad chooses again in the same order, where the first
    // list holding the domain wins.
    if (lists(names.gd_websites, domain))
        log().info("apply_run_gd_ad");
    else if (lists(names.cpm_websites, domain))
        log().info("apply_run_cpm");
    else if (lists(names.a4g_websites, domain))
        log().info("apply_run_a4g_ad");
    else if (lists(names.adinplay_websites, domain))
        log().info("apply_run_adinplay_ad");
}

void WebAdRouting::play_web_ad() {
    if (game().app().platform() != PlatformKind::WebPlayer)
        return;
    const core::Registry& r = registry();
    log().info("web_name..." + r.website_name);
    if (!r.ad_json) {
        log().info("json_fail_run_gd_ad");
        invoke("gd_ads_calling", kFirstProviderDelay);
        return;
    }
    const core::WebNames names = r.web_names.empty() ? core::WebNames{} : r.web_names[0];
    const std::string& domain = r.website_name;
    if (lists(names.gd_websites, domain)) {
        log().info("run_gd_ad");
        invoke("gd_ads_calling", kFirstProviderDelay);
    } else if (lists(names.cpm_websites, domain)) {
        log().info("run_cpm");
        game().app().page_call("cpm_ad_fun");
    } else if (lists(names.a4g_websites, domain)) {
        log().info("run_a4g_ad");
        game().app().page_call("a4g_ad_fun");
    } else if (lists(names.adinplay_websites, domain)) {
        log().info("run_adinplay_ad");
        game().app().page_call("adinplay_ad_fun");
    } else {
        play_for_others(names.others_ad);
    }
}

void WebAdRouting::play_for_others(const std::string& others_ad) {
    // others_ad is searched for the name of a list, not for the domain; text naming none of the
    // four, empty text included, ends at a4g_ad_fun.
    if (lists(others_ad, "gd_websites")) {
        log().info("other_gd_ad");
        // The calls come 20 seconds from now, then at 320, 620 and so on.
        invoke_repeating("gd_ads_calling", kRepeatDelay, kRepeatInterval);
    } else if (lists(others_ad, "cpm_websites")) {
        log().info("other_run_cpm");
        game().app().page_call("cpm_ad_fun");
    } else if (lists(others_ad, "a4g_websites")) {
        log().info("other_run_a4g_ad");
        game().app().page_call("a4g_ad_fun");
    } else if (lists(others_ad, "adinplay_websites")) {
        log().info("other_run_adinplay_ad");
        game().app().page_call("adinplay_ad_fun");
    } else {
        log().info("other_run_error_a4g_ad");
        game().app().page_call("a4g_ad_fun");
    }
}

void WebAdRouting::gd_ads_calling() {
    if (core::Global* global = core::Global::find(game()))
        global->gd_ads_calling();
}

} // namespace promotion
