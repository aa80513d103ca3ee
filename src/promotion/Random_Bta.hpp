#pragma once

// One banner of the game's own advertisements. The chain started by My_Ads runs on the first
// banner's component: call_bta_ad_fun fills the next banner from a random "Bta" row (never
// the last of two or more), then, once that row's image has arrived, fills the next one a
// second later, until every banner is filled or a fetch fails. A banner the chain never
// reaches shows this game itself.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "engine/WebFetch.hpp"

#include <string>

namespace promotion {

// Class-wide state of Random_Bta.
struct RandomBtaShared {
    int current_bta_ads = 0;
    engine::Handle<engine::Node> current_bta_mc;
};

class Random_Bta : public engine::Component {
  public:
    static constexpr float kNextBannerDelay = 1;
    static constexpr const char* kPlaceholder = "Game Name";

    std::string Bta_Ad_Link;
    int bta_num = 0;
    engine::Picture Icon;

    static void describe(engine::Describe<Random_Bta>& d);

    void start() override;
    void call_bta_ad_fun();
    void clk_link_fun();
    void close_fun();

  private:
    void load_banner(engine::NodeRef banner);
    void fetch_image(const std::string& url);

    engine::WebFetch fetch_;
};

} // namespace promotion
