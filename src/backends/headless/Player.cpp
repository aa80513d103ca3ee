/*
 * Turns gestures into a queue of single inputs and hands them to the game one per give_input call.
 * An input carries either a world point fixed when it was queued or a node path that is looked up
 * only when its turn comes. Pointer inputs are converted to screen coordinates at that moment too,
 * so they follow the canvas as it is then.
 */
#include "backends/headless/Player.hpp"

#include "engine/FocusRing.hpp"
#include "engine/Game.hpp"
#include "engine/Node.hpp"

namespace headless {

std::optional<engine::Vec2> Player::aim(std::string_view path) const {
    const engine::Node* n = game_.find(path);
    if (!n)
        return std::nullopt;
    return engine::FocusRing::centre_of(*n);
}

std::string Player::unreachable(std::string_view path) const {
    const engine::Node* n = game_.find(path);
    if (!n)
        return "no node at \"" + std::string(path) + "\"";
    if (!n->active_in_hierarchy())
        return "\"" + std::string(path) + "\" is not shown";
    return {};
}

void Player::press_at(engine::Vec2 world) {
    queue_.push_back({Kind::Press, world, {}, engine::Key::Count});
}

void Player::release_at(engine::Vec2 world) {
    queue_.push_back({Kind::Release, world, {}, engine::Key::Count});
}

void Player::move_at(engine::Vec2 world) {
    queue_.push_back({Kind::Move, world, {}, engine::Key::Count});
}

void Player::tap_at(engine::Vec2 world) {
    press_at(world);
    release_at(world);
}

void Player::drag_between(engine::Vec2 from, engine::Vec2 to, int steps) {
    press_at(from);
    // Fewer than one step counts as one, which also keeps the division below from dividing by
    // zero.
    const int n = steps < 1 ? 1 : steps;
    for (int i = 1; i <= n; ++i) {
        // Five steps give t = 0.2, 0.4, 0.6, 0.8 and 1, so the last move is already on the end
        // point before the release.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        move_at({engine::lerp(from.x, to.x, t), engine::lerp(from.y, to.y, t)});
    }
    release_at(to);
}

void Player::key(engine::Key key) {
    queue_.push_back({Kind::KeyDown, {}, {}, key});
    queue_.push_back({Kind::KeyUp, {}, {}, key});
}

void Player::key_with_shift(engine::Key key) {
    queue_.push_back({Kind::KeyDown, {}, {}, engine::Key::Shift});
    this->key(key);
    queue_.push_back({Kind::KeyUp, {}, {}, engine::Key::Shift});
}

void Player::drag_through(engine::Vec2 from, const std::vector<std::string>& via,
                          const std::string& to) {
    press_at(from);
    // Only the path is stored; the empty point is filled in by give_input.
    for (const std::string& node : via)
        queue_.push_back({Kind::Move, {}, node, engine::Key::Count});
    queue_.push_back({Kind::Release, {}, to, engine::Key::Count});
}

bool Player::give_input(std::string& why) {
    if (queue_.empty())
        return true;
    Input next = std::move(queue_.front());
    queue_.pop_front();
    if (!next.path.empty()) {
        why = unreachable(next.path);
        if (!why.empty()) {
            // The rest goes as well, since later moves or a release would act on a gesture that
            // has lost a part.
            queue_.clear();
            return false;
        }
        // Dereferencing is sound because unreachable has just found the same node.
        next.at = *aim(next.path);
    }
    engine::Input& input = game_.input();
    switch (next.kind) {
    case Kind::KeyDown:
        input.push_key_down(next.key);
        break;
    case Kind::KeyUp:
        input.push_key_up(next.key);
        break;
    default:
        push_pointer(next.kind, next.at);
    }
    return true;
}

// The pointer moves onto the point first, as a real one would before pressing or releasing.
void Player::push_pointer(Kind kind, engine::Vec2 world) {
    engine::Input& input = game_.input();
    const engine::Vec2 screen = game_.canvas().world_to_screen({world.x, world.y, 0});
    input.push_pointer_move(screen);
    if (kind == Kind::Press)
        input.push_pointer_down(screen);
    else if (kind == Kind::Release)
        input.push_pointer_up(screen);
}

} // namespace headless
