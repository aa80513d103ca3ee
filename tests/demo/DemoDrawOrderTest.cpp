// On the demo's screens, a tap lands on what is drawn on top: every shown collider wins a tap
// at its centre over a probe collider drawn just below it. An invisible spot is given a
// caption for the test, which shows where in the drawing it sits.

#include "app/GameRun.hpp"
#include "backends/headless/Harness.hpp"
#include "engine/Collider.hpp"
#include "engine/DrawList.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace {

void for_each_node(engine::NodeRef node, const std::function<void(engine::Node&)>& visit) {
    visit(node);
    for (engine::NodeRef child : node.children())
        for_each_node(*child, visit);
}

void caption_invisible_colliders(engine::NodeRef root) {
    for_each_node(root, [](engine::NodeRef n) {
        if (n.collider() && !n.sprite() && !n.image() && !n.raw_image() && !n.text())
            n.add_text().text = "spot";
    });
}

// Returns how many colliders were probed.
int probe_every_shown_collider(headless::Harness& h, const std::string& screen) {
    engine::Game& game = h.game();
    caption_invisible_colliders(*game.root());
    engine::DrawList list;
    list.build(game);
    std::map<const engine::Node*, int> drawn_at; // the order of each node's lowest part
    for (const auto& item : list.items())
        drawn_at.emplace(item.node, item.rank.order);
    engine::NodeRef probe = game.create_node("probe", *game.root());
    probe.add_sprite();
    probe.add_collider().size = {4, 4};
    int probed = 0;
    for (const auto& [drawn, order] : drawn_at) {
        const engine::NodeRef node = drawn;
        const engine::BoxCollider* collider = node->collider();
        if (!collider || !collider->enabled || node == probe.get())
            continue;
        const engine::Vec3 at =
            node->local_to_world().apply({collider->offset.x, collider->offset.y, 0});
        probe.set_world_position(at);
        probe.sprite()->sorting_order = order - 1;
        engine::NodeRef hit = game.raycast(at.xy());
        ++probed;
        EXPECT_NE(hit, probe.get()) << screen << ": " << node->path() << " is drawn at order "
                                    << order << ", above the probe, but the probe takes the tap";
    }
    game.destroy(probe);
    h.frame();
    return probed;
}

TEST(DemoDrawOrder, EveryTapLandsOnWhatIsDrawnOnTop) {
    headless::Harness::Options options;
    options.data_folder = testing_support::fresh_test_folder("fw_demo_draw");
    headless::Harness h(game::game_classes(), options);
    ASSERT_TRUE(h.load(app::default_scene()));
    h.frames(2);
    int probed = probe_every_shown_collider(h, "title");
    h.tap("Title/Play_Page/Play");
    h.tap("Title/inst/Start");
    h.run(4);
    probed += probe_every_shown_collider(h, "room 1");
    h.tap("Bg1/zoom1");
    h.run(0.5f);
    ASSERT_TRUE(h.find("zoom_container/zoom1")->active_in_hierarchy());
    probed += probe_every_shown_collider(h, "close-up 1");
    EXPECT_GT(probed, 0) << "no collider is shown";
}

} // namespace
