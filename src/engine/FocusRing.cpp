#include "FocusRing.hpp"

#include "Component.hpp"
#include "Game.hpp"
#include "engine/Node.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {

constexpr float kRingWidth = 4;
constexpr Color kRingColor{1, 0.85f, 0.2f, 1};
constexpr float kRevealWidth = 2;
constexpr Color kRevealColor{1, 1, 1, 0.8f};
constexpr float kHintWidth = 5;
constexpr Color kHintColor{0.3f, 1, 0.5f, 1};

// Centres this close in height (world units) share a row: pieces laid out on a circle, or a
// button a pixel off its neighbours, still read left to right with them.
constexpr float kRowSlack = 4;

// Fractions of the collider's size, the centre first and then outwards, where a tap on a
// node partly covered or partly off the screen may still reach it.
const std::vector<Vec2>& tap_samples() {
    static const std::vector<Vec2> samples = [] {
        std::vector<Vec2> out;
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j)
                out.push_back({0.2f * float(i), 0.2f * float(j)});
        std::stable_sort(out.begin(), out.end(), [](Vec2 a, Vec2 b) {
            return a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y;
        });
        return out;
    }();
    return samples;
}

std::unique_ptr<Node> outline_node(Game& game, const char* name, float width, Color color) {
    auto node = std::make_unique<Node>(game, name);
    LineStrip& line = node->add_line();
    line.start_width = line.end_width = width;
    line.color = color;
    line.sorting_order = INT_MAX;
    line.points.resize(5);
    line.enabled = false;
    return node;
}

// A closed strip around the node's collider, turned and scaled with it.
void outline(LineStrip& line, const Node& node) {
    const BoxCollider& c = *node.collider();
    const Affine world = node.local_to_world();
    const float hx = c.size.x / 2, hy = c.size.y / 2;
    const Vec2 corners[] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}, {-hx, -hy}};
    for (std::size_t i = 0; i < line.points.size(); ++i) {
        const Vec3 p = world.apply({c.offset.x + corners[i].x, c.offset.y + corners[i].y, 0});
        line.points[i] = {p.x, p.y, 0};
    }
    line.enabled = true;
}

} // namespace

FocusRing::FocusRing(Game& game)
    : game_(game), ring_(outline_node(game, "focus_ring", kRingWidth, kRingColor)) {}

FocusRing::~FocusRing() = default;

Vec2 FocusRing::centre_of(const Node& node) {
    Vec3 local{};
    if (const BoxCollider* c = node.collider())
        local = {c->offset.x, c->offset.y, 0};
    return node.local_to_world().apply(local).xy();
}

std::optional<Vec2> FocusRing::tap_point(Node& node) const {
    if (!node.active_in_hierarchy() || node.is_destroying() || !node.collider() ||
        !node.collider()->enabled)
        return std::nullopt;
    const BoxCollider& c = *node.collider();
    const Affine world = node.local_to_world();
    const Vec2 half = game_.canvas().visible_half_extent();
    for (const Vec2 f : tap_samples()) {
        const Vec2 p =
            world.apply({c.offset.x + f.x * c.size.x, c.offset.y + f.y * c.size.y, 0}).xy();
        if (std::abs(p.x) <= half.x && std::abs(p.y) <= half.y && game_.raycast(p) == &node)
            return p;
    }
    return std::nullopt;
}

bool FocusRing::can_tap(Node& node) const {
    return tap_point(node).has_value();
}

std::vector<Node*> FocusRing::tappable() const {
    std::vector<Node*> out;
    game_.rebuild_order();
    for (Node* n : game_.collider_nodes_)
        if (can_tap(*n))
            out.push_back(n);
    const auto height = [](const Node* n) { return centre_of(*n).y; };
    std::stable_sort(out.begin(), out.end(), [&](const Node* a, const Node* b) {
        return height(a) > height(b); // world y grows upwards
    });
    for (auto row = out.begin(); row != out.end();) {
        const float top = height(*row);
        const auto below = std::find_if(row, out.end(),
                                        [&](const Node* n) { return top - height(n) > kRowSlack; });
        std::stable_sort(row, below, [](const Node* a, const Node* b) {
            return centre_of(*a).x < centre_of(*b).x;
        });
        row = below;
    }
    return out;
}

void FocusRing::update() {
    Input& input = game_.input();
    if (release_at_)
        end_press();
    const bool arrows = !input.arrows_claimed_;
    input.arrows_claimed_ = false;
    const bool backwards = input.key_held(Key::Shift);
    if (input.key_went_down(Key::Tab))
        move_focus(backwards ? -1 : 1);
    if (arrows && (input.key_went_down(Key::Right) || input.key_went_down(Key::Down)))
        move_focus(1);
    if (arrows && (input.key_went_down(Key::Left) || input.key_went_down(Key::Up)))
        move_focus(-1);
    if (input.key_went_down(Key::Enter) || input.key_went_down(Key::Space))
        tap_focused();
}

void FocusRing::move_focus(int step) {
    const std::vector<Node*> nodes = tappable();
    if (nodes.empty()) {
        focused_ = nullptr;
        return;
    }
    const auto count = static_cast<long>(nodes.size());
    const auto at = std::find(nodes.begin(), nodes.end(), focused_.get());
    long next = 0;
    if (at != nodes.end())
        next = ((at - nodes.begin()) + step + count) % count;
    else if (step < 0)
        next = count - 1;
    focused_ = nodes[static_cast<std::size_t>(next)];
}

void FocusRing::tap_focused() {
    Node* node = focused_.get();
    if (carrying_) {
        if (stroking_)
            stroke_to(node);
        else
            drop_on(node);
        return;
    }
    // A pointer already held owns the press; a second press would steal it.
    if (!node || release_at_ || game_.input().pointer_held() || !can_tap(*node))
        return;
    const Vec2 screen = *screen_point(node);
    point(Input::EventType::PointerDown, screen);
    release_at_ = screen;
    pressed_ = node;
}

// The frame after a press: a node the press carries or strokes from stays held, anything
// else is released.
void FocusRing::end_press() {
    const Node* node = pressed_.get();
    const Hold hold = node ? hold_of(*node) : Hold::None;
    if (hold == Hold::None) {
        point(Input::EventType::PointerUp, *release_at_);
    } else {
        carrying_ = release_at_;
        stroking_ = hold == Hold::Stroke;
    }
    release_at_.reset();
    pressed_ = nullptr;
}

// Where a tap reaches the node, or its centre while it is shown but covered.
std::optional<Vec2> FocusRing::screen_point(Node* node) const {
    if (!node || !node->active_in_hierarchy() || !node->collider())
        return std::nullopt;
    const Vec2 at = tap_point(*node).value_or(centre_of(*node));
    return game_.canvas().world_to_screen({at.x, at.y, 0});
}

// The held pointer moves onto the node in one drag, and lets go there in the next frame, so
// the carried node meets what lies there first. Back where it was picked up when nothing
// shown is ringed.
void FocusRing::drop_on(Node* node) {
    const Vec2 screen = screen_point(node).value_or(*carrying_);
    carrying_.reset();
    game_.handle_pointer({Input::EventType::PointerMove, screen});
    release_at_ = screen;
}

// One jump, as a quick pointer makes it: the stroke enters the node it lands on.
void FocusRing::stroke_to(Node* node) {
    const Vec2 screen = screen_point(node).value_or(*carrying_);
    if (screen == *carrying_) {
        carrying_.reset();
        game_.handle_pointer({Input::EventType::PointerUp, screen});
        return;
    }
    carrying_ = screen;
    game_.handle_pointer({Input::EventType::PointerMove, screen});
}

FocusRing::Hold FocusRing::hold_of(const Node& node) {
    for (const auto& component : node.components()) {
        if (component->strokes_by_press())
            return Hold::Stroke;
        if (component->carried_by_press())
            return Hold::Carry;
    }
    return Hold::None;
}

// The pointer moves onto the point first, as a real one would before pressing or releasing.
void FocusRing::point(Input::EventType type, Vec2 screen) {
    game_.handle_pointer({Input::EventType::PointerMove, screen});
    game_.handle_pointer({type, screen});
}

void FocusRing::point_out(const std::vector<Node*>& nodes, float seconds) {
    pointed_.assign(nodes.begin(), nodes.end());
    pointed_until_ = game_.time() + seconds;
    while (hint_.size() < pointed_.size())
        hint_.push_back(outline_node(game_, "hint", kHintWidth, kHintColor));
}

std::vector<Node*> FocusRing::pointed_out() const {
    std::vector<Node*> out;
    if (game_.time() < pointed_until_)
        for (const Handle<Node>& node : pointed_)
            if (Node* n = node.get())
                out.push_back(n);
    return out;
}

void FocusRing::place() {
    LineStrip& line = *ring_->line();
    Node* node = focused_.get();
    line.enabled = false;
    if (node && can_tap(*node))
        outline(line, *node);
    place_reveal();
    place_hint();
}

void FocusRing::place_reveal() {
    std::vector<Node*> nodes;
    if (game_.input().key_held(Key::H))
        nodes = tappable();
    while (reveal_.size() < nodes.size())
        reveal_.push_back(outline_node(game_, "reveal", kRevealWidth, kRevealColor));
    for (std::size_t i = 0; i < reveal_.size(); ++i) {
        reveal_[i]->line()->enabled = false;
        if (i < nodes.size())
            outline(*reveal_[i]->line(), *nodes[i]);
    }
}

void FocusRing::place_hint() {
    const std::vector<Node*> nodes = pointed_out();
    for (std::size_t i = 0; i < hint_.size(); ++i) {
        hint_[i]->line()->enabled = false;
        if (i < nodes.size() && nodes[i]->active_in_hierarchy() && nodes[i]->collider())
            outline(*hint_[i]->line(), *nodes[i]);
    }
}

} // namespace engine
