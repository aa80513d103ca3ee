/*
 * Drives a row of places along a scrollbar, one update per frame. Its steps share scroll_pos, the
 * value being aimed at: a drag copies the bar into it, a glide sets it to a place at once, and the
 * snap, the caption and the page dots follow from it. A press records its starting value and
 * caption, which the release compares to decide whether to move one place on. Positions are
 * rebuilt on each shown frame, and a glide asked for before the first one does not start.
 */
#include "promotion/swipe.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "engine/ScrollView.hpp"

#include <algorithm>
#include <cmath>

namespace promotion {

void swipe::describe(engine::Describe<swipe>& d) {
    d.field("scrollbar", &swipe::scrollbar)
        .field("imageContent", &swipe::imageContent)
        .field("colors", &swipe::colors)
        .field("starting_Button", &swipe::starting_Button)
        .operation("pos_set", &swipe::pos_set)
        .operation("WhichBtnClicked", &swipe::WhichBtnClicked);
}

engine::ScrollView* swipe::view() const {
    return scrollbar ? scrollbar->get_component<engine::ScrollView>() : nullptr;
}

bool swipe::shown() const {
    const core::Global* global = core::Global::find(game());
    engine::NodeRef popup = global ? global->canvas_find("Game_Popup") : nullptr;
    return popup && popup->local_position().y <= kShownBelowY;
}

int swipe::place_at(float value, float distance) const {
    for (std::size_t k = 0; k < pos.size(); ++k)
        if (std::abs(value - pos[k]) < distance / 2)
            return static_cast<int>(k);
    return -1;
}

void swipe::update() {
    engine::ScrollView* bar = view();
    const std::size_t count = node().child_count();
    if (!bar || count < 2 || !shown())
        return;
    const float distance = 1.0f / static_cast<float>(count - 1);
    pos.resize(count);
    for (std::size_t k = 0; k < count; ++k)
        pos[k] = static_cast<float>(k) * distance;
    if (runIt)
        GecisiDuzenle(distance, pos, takeTheBtn.get());
    follow_pointer(distance);
    if (const int place = place_at(scroll_pos, distance); place >= 0)
        centre(place);
    fade_places();
    // Comes after centre, so released sees this frame's caption and current_level.
    if (game().input().pointer_went_up() && clicked)
        released();
}

void swipe::GecisiDuzenle(float distance, const std::vector<float>& positions,
                          engine::NodeRef /*button*/) {
    engine::ScrollView* bar = view();
    if (bar && place_at(scroll_pos, distance) >= 0 &&
        static_cast<std::size_t>(btnNumber) < positions.size()) {
        // Covers a share of the remaining gap equal to the frame time: at 0.02 s, a gap of 0.5
        // shrinks by 0.01. While the pointer is up, the snap in follow_pointer pulls towards the
        // same place in the same frame.
        const float step = std::clamp(game().delta_time(), 0.0f, 1.0f);
        const float value = bar->value();
        bar->set_value(value + (positions[static_cast<std::size_t>(btnNumber)] - value) * step);
    }
    time += game().delta_time();
    if (time > kGlideSeconds) {
        runIt = false;
        time = 0;
    }
}

void swipe::follow_pointer(float distance) {
    engine::ScrollView* bar = view();
    // While the pointer is held the bar leads and scroll_pos copies it. Afterwards scroll_pos
    // stays put and the bar closes a tenth of the gap each frame, for example from 0.3 to 0.295
    // towards 0.25.
    if (game().input().pointer_held()) {
        scroll_pos = bar->value();
        // Taken once per press, before centre can change the caption in this frame; released
        // compares against both values.
        if (!clicked) {
            if (current_text.empty())
                if (const core::Global* global = core::Global::find(game()))
                    current_text = global->game_type.size() > 2 ? global->game_type[2] : "";
            prev_text = current_text;
            init_pos = scroll_pos;
            clicked = true;
        }
        return;
    }
    if (const int place = place_at(scroll_pos, distance); place >= 0) {
        const float value = bar->value();
        bar->set_value(value + (pos[static_cast<std::size_t>(place)] - value) * kSnap);
    }
}

void swipe::centre(int place) {
    core::Global* global = core::Global::find(game());
    current_level = place;
    core::Global::registry(game()).popup_current_level = place;
    if (global && static_cast<std::size_t>(place) < global->game_type.size()) {
        current_text = global->game_type[static_cast<std::size_t>(place)];
        if (engine::NodeRef label = global->canvas_find("Game_Popup/Game_Type");
            label && label->text())
            label->text()->text = current_text;
    }
    if (!imageContent)
        return;
    for (std::size_t k = 0; k < imageContent->child_count(); ++k) {
        engine::NodeRef dot = *imageContent->child(k);
        const bool centred = static_cast<int>(k) == place;
        // The dots approach their size over many frames: from 0.8 towards 1.2 the first step gives
        // 0.84.
        const float target = centred ? 1.2f : 0.8f;
        const engine::Vec3 s = dot.local_scale();
        const float x = s.x + (target - s.x) * kSnap;
        const float y = s.y + (target - s.y) * kSnap;
        dot.set_local_scale({x, y, s.z});
        const std::size_t colour = centred ? 1 : 0;
        if (colour < colors.size()) {
            if (engine::UiImage* image = dot.image())
                image->color = colors[colour];
            else if (engine::Sprite* sprite = dot.sprite())
                sprite->color = colors[colour];
        }
    }
}

void swipe::fade_places() {
    for (engine::NodeRef place : node().children()) {
        const engine::Vec3 at = place->world_position();
        const float r = std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z);
        // At a distance of 400 this gives 0.5; within 200 the place stays at full size. The test
        // for zero avoids a division by it.
        const float f = r <= 0 ? 1 : std::min(1.0f, kFadeDistance / r);
        for (const char* part : {"bg", "game_icon", "play_web", "playstore"})
            if (engine::NodeRef image = place->child(part)) {
                if (engine::UiImage* ui = image->image())
                    ui->color.a = f;
                else if (engine::Sprite* sprite = image->sprite())
                    sprite->color.a = f;
            }
        place->set_local_scale({f, f, 1});
    }
}

void swipe::released() {
    clicked = false;
    // A page dot's tap, delivered before this frame's update, has just started a glide.
    if (glide_frame_ == game().frame_count())
        return;
    // Must not run after such a tap, because it would replace the glide's target with the bar's
    // present value.
    scroll_pos = view()->value();
    // A changed caption means the drag already reached another place, where the snap settles it.
    // Otherwise a short drag still counts: with five places, a start at 0.5 and a bar now at 0.53
    // make 0.03, enough to go from place 2 to 3.
    if (prev_text == current_text) {
        const float moved = scroll_pos - init_pos;
        if (moved <= -kDragStep && current_level > 0)
            glide_to(current_level - 1);
        else if (moved >= kDragStep && current_level < static_cast<int>(pos.size()) - 1)
            glide_to(current_level + 1);
    }
}

void swipe::glide_to(int place) {
    if (place < 0 || static_cast<std::size_t>(place) >= pos.size())
        return;
    btnNumber = place;
    glide_frame_ = game().frame_count();
    time = 0;
    runIt = true;
    // Aiming at the target at once lets the snap, caption and dots turn to the new place without
    // waiting for the bar to get there.
    scroll_pos = pos[static_cast<std::size_t>(place)];
}

void swipe::pos_set() {
    if (pos.empty())
        return;
    takeTheBtn = starting_Button;
    glide_to(2);
}

void swipe::WhichBtnClicked(int index) {
    if (!shown())
        return;
    // A negative index is raised to 0 only for the child lookup, where the cast would make it
    // huge; glide_to rejects it by itself.
    takeTheBtn =
        imageContent ? imageContent->child(static_cast<std::size_t>(std::max(index, 0))) : nullptr;
    glide_to(index);
}

std::vector<engine::SceneProblem> swipe::lint_problems() const {
    std::vector<engine::SceneProblem> problems;
    if (!scrollbar || !scrollbar->get_component<engine::ScrollView>())
        problems.push_back(
            {"", node().path(), "swipe.scrollbar", "must be a node with a ScrollView"});
    return problems;
}

} // namespace promotion
