// One frame of a room built from the interaction components: 20 spots (close-up triggers
// when the navigation classes are there, plain colliders otherwise), 30 collectables, a full
// inventory bar scrolled up and down, and an item being dragged back and forth over a target.

#include "backends/headless/Harness.hpp"
#include "core/Global.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "game/GameClasses.hpp"
#include "interaction/Inventory_Script.hpp"

#include <string>

#include <benchmark/benchmark.h>

namespace {

// Writes a room as scene text, fills the inventory list and times frames while two activities keep
// going: the item column is stepped down and up through Global, and a held pointer carries one
// item onto a target and off again. The helpers build the text piece by piece.
// BM_InteractionRoom_frame loads it and prepares the state in order (first frame, list, bar shown,
// press) before the loop drives both activities. The counters at the end tell whether the dragging
// and scrolling really happened.
constexpr int kSpots = 20;
constexpr int kCollectables = 30;
// Pictures are numbered 0 to 104, so this must stay above the highest held item, 40 + 36 - 1 = 75.
constexpr int kItemPictures = 105;
constexpr int kFirstHeldItem = 40; // the bar holds items 40.. ; the room's objects are 1..30
constexpr int kHeldItems = 36;
constexpr int kStepsEachWay = 3;

// Asks the class registry, so the scene text and the reported counter follow the same answer.
bool have_zoom_touch() {
    return game::game_classes().find("Zoom_Touch") != nullptr;
}

// Spots stand in a row at y = 20, from x = -54 for the first to x = 60 for the twentieth. Being 4
// wide and 6 apart, they do not overlap.
std::string spot(int n) {
    const std::string component =
        have_zoom_touch() ? R"(, "components": [{"type": "Zoom_Touch"}])" : std::string();
    return R"({"name": "zoom)" + std::to_string(n) + R"(", "position": [)" +
           std::to_string(-60 + 6 * n) + R"(, 20], "collider": {"size": [4, 4]})" + component + "}";
}

// A second row at y = 0, from x = -56 to x = 60, with 2 units free between neighbours.
std::string collectable(int n) {
    return R"({"name": "obj)" + std::to_string(n) + R"(", "position": [)" +
           std::to_string(-60 + 4 * n) + R"(, 0], "sprite": {}, "collider": {"size": [2, 2]},
              "components": [{"type": "Object_Collect"}]})";
}

std::string room_scene() {
    std::string room;
    for (int n = 1; n <= kSpots; ++n)
        room += spot(n) + ",";
    for (int n = 1; n <= kCollectables; ++n)
        room += collectable(n) + ",";
    // The drag's target. It spans x from -22 to -18 around the point over_target, while away, at x
    // = -40, lies outside it. It also closes the list, since each piece before it ends in a comma.
    room += R"({"name": "board3", "position": [-20, -10], "collider": {"size": [4, 4]},
                "components": [{"type": "HitScript", "hit_arr": [3]}],
                "children": [{"name": "panel"}, {"name": "object"}]})";
    return R"({"name": "Canvas",
      "components": [{"type": "Global", "testing": false, "Canvas": "/",
        "zoom_container": "zoom_container", "box_add": "inventory", "iBox": "iBox",
        "Boxes": "inventory/Boxes", "Custom_Script": "Custom", "inst_txt": "Title/inst_txt",
        "tween_mc": "tween_mc"}],
      "children": [
        {"name": "Title", "active": false,
         "children": [{"name": "inst_txt", "text": {}}, {"name": "version", "text": {}}]},
        {"name": "black"}, {"name": "Menu"},
        {"name": "Bg1", "children": [)" +
           room + R"(]},
        {"name": "Box"},
        {"name": "inventory", "components": [{"type": "box_add"}], "children": [
          {"name": "Boxes", "position": [10, 0]},
          {"name": "i_btn", "children": [{"name": "ipanel_up", "position": [10, 0]},
                                         {"name": "ipanel_down", "position": [10, -6]}]},
          {"name": "left_arw"}, {"name": "right_arw"}, {"name": "pop_up_btn"}]},
        {"name": "iBox", "active": false, "sprite": {}, "children": [
          {"repeat": {"name": "{n}", "from": 0, "to": )" +
           std::to_string(kItemPictures - 1) + R"(},
           "node": {"active": false, "sprite": {}, "components": [{"type": "Inventory_Script"}]}}]},
        {"name": "tween_mc"},
        {"name": "Custom", "components": [{"type": "Custom_Script",
          "cursor_arr": ["hand.png", "glass.png"], "hit_eff": "Custom/hit_eff"}],
         "children": [{"name": "hit_eff", "particles": {}}]},
        {"name": "zoom_container", "children": [{"name": "zoom_close", "active": false}]},
        {"name": "blur_mc", "active": false}
      ]})";
}

void BM_InteractionRoom_frame(benchmark::State& state) {
    headless::Harness h(game::game_classes());
    if (!h.load_text(room_scene(), "interaction bench")) {
        state.SkipWithError("the bench scene was refused");
        return;
    }
    h.frame(); // start-up: the bar is hidden until play
    core::Registry& r = core::Global::registry(h.game());
    // Four zero entries come first, then items 40 to 75, which gives 40 entries.
    r.inv_arr = {0, 0, 0, 0};
    for (int k = 0; k < kHeldItems; ++k)
        r.inv_arr.push_back(kFirstHeldItem + k);
    // The list is filled before the bar is shown, and two frames run before the slots under Boxes
    // are looked up.
    h.find("inventory")->set_active(true);
    h.frames(2);

    core::Global& global = *core::Global::find(h.game());
    engine::Node* boxes = h.find("inventory/Boxes");
    // The fifth newest item stays inside the bar's window while the column scrolls.
    const std::size_t held = boxes->child_count() - 5;
    // The slot's index is also used in inv_arr, so slots and entries must match one to one. With
    // 40 slots, held is 35 and the item is 40 + 31 = 71.
    engine::Node* dragged = boxes->child(held)->child(std::to_string(r.inv_arr[held]));
    const auto* item = dragged->get_component<interaction::Inventory_Script>();
    // Pressed once and not released, so the drag lasts through all the timed frames.
    h.press_at(dragged->world_position().xy());

    const engine::Vec2 over_target{-20, -10};
    const engine::Vec2 away{-40, -10};
    int frame = 0;
    int target_crossings = 0;
    float column_y = boxes->local_position().y;
    int column_moves = 0;
    int scroll_steps = 0;
    for (auto _ : state) {
        // Three steps down, three back up, each as soon as the last one is over.
        if (r.i_box_move) {
            // Integer division groups the steps in threes: steps 0 to 2 go down, 3 to 5 go up, and
            // step 6 starts down again.
            if ((scroll_steps / kStepsEachWay) % 2 == 0)
                global.down_arw_fun();
            else
                global.up_arw_fun();
            ++scroll_steps;
        }
        // Frames 0 to 14 hold the pointer over the target, 15 to 29 away from it, and frame 30
        // brings it back.
        const engine::Vec2 at = (frame / 15) % 2 == 0 ? over_target : away;
        h.game().input().push_pointer_move(h.game().canvas().world_to_screen({at.x, at.y, 0}));
        // Remembered before the frame so that a change in either direction counts: one visit to
        // the target adds two, one for entering and one for leaving.
        const bool was_over = item->hitted;
        h.frame();
        target_crossings += item->hitted != was_over ? 1 : 0;
        column_moves += boxes->local_position().y != column_y ? 1 : 0;
        column_y = boxes->local_position().y;
        ++frame;
    }
    // Proof that the frame did the work it claims: the drag crossed the target, the bar moved.
    state.counters["target_crossings"] = target_crossings;
    state.counters["column_moving_frames"] = column_moves;
    state.counters["spots_are_zoom_touch"] = have_zoom_touch() ? 1 : 0;
    state.counters["slots"] = static_cast<double>(boxes->child_count());
    state.counters["log_lines"] = static_cast<double>(h.log().lines().size());
}
BENCHMARK(BM_InteractionRoom_frame)->Unit(benchmark::kMicrosecond);

} // namespace
