/*
 * Fills advertisement banners one after another from a table of rows and opens a banner's link on
 * request. The index of the next banner is class-wide state, while the fetches and the delayed
 * next step run on the component that began the chain. Texts and links are written to the target
 * banner, not to the component doing the work.
 */
#include "promotion/Random_Bta.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "promotion/My_Ads.hpp"

namespace promotion {

void Random_Bta::describe(engine::Describe<Random_Bta>& d) {
    d.field("Bta_Ad_Link", &Random_Bta::Bta_Ad_Link)
        .operation("call_bta_ad_fun", &Random_Bta::call_bta_ad_fun)
        .operation("clk_link_fun", &Random_Bta::clk_link_fun)
        .operation("close_fun", &Random_Bta::close_fun);
}

namespace {

engine::TextLabel* label(engine::NodeRef banner, const char* name) {
    engine::NodeRef n = banner.child(name);
    return n ? n->text() : nullptr;
}

void write(engine::NodeRef banner, const char* name, const std::string& text) {
    if (engine::TextLabel* l = label(banner, name))
        l->text = text;
}

} // namespace

// Only a banner that still shows the placeholder gets this game's own name and store link, so one
// that was filled before its start keeps its advertisement.
void Random_Bta::start() {
    engine::TextLabel* name = label(node(), "Game_Name");
    if (!name || name->text != kPlaceholder)
        return;
    name->text = "Fernwick Lodge Escape";
    write(node(), "Acc_Name", "Vell Games");
    Bta_Ad_Link = core::Global::registry(game()).settings.store_page;
}

void Random_Bta::call_bta_ad_fun() {
    const auto& banners = shared<MyAdsShared>().Bta_clip_array;
    RandomBtaShared& chain = shared<RandomBtaShared>();
    const int m = static_cast<int>(core::Global::registry(game()).my_bta_ad_arr.size());
    // The shared counter doubles as the index of the next banner: with three banners, a value of 3
    // ends the chain.
    if (chain.current_bta_ads >= static_cast<int>(banners.size()) || m == 0)
        return;
    engine::NodeRef banner = banners[static_cast<std::size_t>(chain.current_bta_ads)].get();
    chain.current_bta_mc = banner;
    bta_num = game().random().range(0, m - 1);
    ++chain.current_bta_ads;
    if (banner)
        load_banner(*banner);
}

void Random_Bta::load_banner(engine::NodeRef banner) {
    const core::SheetRow row =
        core::Global::registry(game()).my_bta_ad_arr[static_cast<std::size_t>(bta_num)];
    // Held by a handle: the banner may go while its pictures are on the way.
    engine::Handle<engine::Node> target = banner;
    fetch_.picture(*this, core::column(row, 3),
                   [this, row, target](const platform::WebAnswer&, const engine::Picture& icon) {
                       // An icon that fails leaves the banner's texts and link as they were, yet
                       // fetch_image below still runs, so one bad icon does not stop the chain.
                       if (!icon.empty() && target) {
                           Icon = icon;
                           if (engine::NodeRef n = target->child("Game_Icon"))
                               engine::show_picture(*n, icon);
                           write(*target, "Game_Name", core::column(row, 2));
                           write(*target, "Acc_Name", core::column(row, 1));
                           // clk_link_fun opens the link of its own component, so the address goes
                           // to the banner's component rather than to the one running the chain.
                           if (auto* banner_ad = target->get_component<Random_Bta>())
                               banner_ad->Bta_Ad_Link = core::column(row, 5);
                       }
                       fetch_image(core::column(row, 4));
                   });
}

void Random_Bta::fetch_image(const std::string& url) {
    // The image is not shown here; its arrival only decides whether the chain goes on.
    fetch_.picture(*this, url, [this](const platform::WebAnswer&, const engine::Picture& image) {
        if (!image.empty())
            invoke("call_bta_ad_fun", kNextBannerDelay);
    });
}

void Random_Bta::clk_link_fun() {
    if (core::Global* global = core::Global::find(game()))
        global->open_link(Bta_Ad_Link);
}

void Random_Bta::close_fun() {
    node().set_active(false);
}

} // namespace promotion
