/*
 * Runs a game frame by frame over a tree of nodes. A step takes the components through the start,
 * input, trigger and update passes, then runs delayed calls, tweens and animations, and frees what
 * was destroyed. The passes walk flat lists that rebuild_order and list_components derive from the
 * tree, and the counter changes_ tells whether a result kept from an earlier pass still holds.
 * Hooks may alter the tree at almost any moment, so destroys, a new root and moves during a walk
 * are queued and applied where no loop still depends on the old state.
 */
#include "Game.hpp"

#include "FocusRing.hpp"
#include "engine/ClassInfo.hpp"
#include "engine/DrawOrder.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "platform/SimulatedWebRequests.hpp"

#include <algorithm>
#include <unordered_map>

namespace engine {

Game::Game(const ClassRegistry& classes, platform::Services services, std::uint32_t seed)
    : classes_(classes), own_log_(std::make_unique<Log>()), log_(*own_log_),
      services_(std::move(services)), random_(seed), tweens_(random_),
      focus_ring_(std::make_unique<FocusRing>(*this)) {
    ensure_web();
}

Game::Game(const ClassRegistry& classes, platform::Services services, Log& log, std::uint32_t seed)
    : classes_(classes), log_(log), services_(std::move(services)), random_(seed), tweens_(random_),
      focus_ring_(std::make_unique<FocusRing>(*this)) {
    ensure_web();
}

void Game::ensure_web() {
    // step polls the web service without a null check, so a game given none gets the simulated
    // one.
    if (!services_.web)
        services_.web = std::make_unique<platform::SimulatedWebRequests>();
}

Game::~Game() {
    // The destroy hooks run while every system of the game still exists.
    if (root_) {
        // destroy only queues the root, so the queue has to be run here: no later frame will come
        // to empty it.
        destroy(*root_);
        run_destroys();
    }
}

// ---------------------------------------------------------------------------------------
// Tree and lifecycle

namespace {

// Visits a node before its children, so an index counted along the walk is lower for a parent than
// for its descendants. The child count is read again at each step, so children that f appends are
// visited too.
template <class F> void for_each_node(Node& n, F&& f) {
    f(n);
    for (std::size_t i = 0; i < n.child_count(); ++i)
        for_each_node(*n.child(i), f);
}

} // namespace

void Game::set_root(std::unique_ptr<Node> root) {
    // Replacing the tree under a running pass would free the components it is walking.
    if (in_frame_) {
        pending_root_ = std::move(root);
        // A flag of its own, because a null root is a valid request that empties the game. A
        // second set_root in the same frame replaces the waiting tree, so the last one wins.
        root_pending_ = true;
        return;
    }
    replace_root(std::move(root));
}

// The old tree goes completely, hooks included, before the new one is installed. The new
// components get on_created before refresh_active switches their nodes on; their start() waits for
// the next step.
void Game::replace_root(std::unique_ptr<Node> root) {
    if (root_) {
        destroy(*root_);
        run_destroys();
    }
    root_ = std::move(root);
    mark_tree_changed();
    if (!root_)
        return;
    root_->parent_ = nullptr;
    lifecycle_created(*root_);
    root_->refresh_active(true);
}

// Walks nest, as when an on_created hook instantiates another subtree. The queued moves wait until
// the outermost walk ends and the count is back at zero.
Game::TreeWalk::~TreeWalk() {
    if (--game_.tree_walks_ == 0)
        game_.apply_queued_moves();
}

// Records the move instead of making it: for_each_node goes by child index, so reordering children
// under it could skip a node or visit one twice.
void Game::queue_move(QueuedMove move, std::string_view what) {
    log_.info(std::string(what) + " of " + move.node->path() +
              " during a tree walk: applied when the walk is over");
    queued_moves_.push_back(std::move(move));
}

void Game::apply_queued_moves() {
    // A move may start a walk of its own whose hooks queue more; those go on the next round.
    while (!queued_moves_.empty()) {
        // Taken out of the member first, so that a move queued by a hook cannot grow the vector
        // this loop is walking.
        std::vector<QueuedMove> moves;
        moves.swap(queued_moves_);
        for (const QueuedMove& m : moves) {
            if (!m.node)
                continue;
            if (m.parent)
                m.node->set_parent(*m.parent, m.keep_world);
            else
                m.node->set_sibling_index(m.sibling_index);
        }
    }
}

void Game::lifecycle_created(Node& subtree) {
    const TreeWalk walk(*this);
    for_each_node(subtree, [](Node& n) {
        // Components are reached by index and up to the count at the start, so an on_created that
        // attaches another to the same node neither breaks the loop nor has the new one visited by
        // it.
        const std::size_t count = n.components_.size();
        for (std::size_t i = 0; i < count; ++i)
            n.components_[i]->on_created();
    });
}

Node& Game::create_node(std::string name, Node& parent) {
    Node& n = parent.add_child(std::make_unique<Node>(*this, std::move(name)));
    n.refresh_active(parent.active_in_hierarchy());
    return n;
}

namespace {

// From each source object to its copy. Copying fills both maps and remapping reads them, so the
// maps have to be complete before the first reference is redirected.
struct CloneMaps {
    std::unordered_map<const Node*, Node*> nodes;
    std::unordered_map<const Component*, Component*> components;
};

std::unique_ptr<Node> copy_tree(Game& game, const Node& src, CloneMaps& maps);

template <class T> std::unique_ptr<T> copy_part(const std::unique_ptr<T>& p) {
    return p ? std::make_unique<T>(*p) : nullptr;
}

} // namespace

// Copies a subtree without running hooks; references are remapped afterwards.
struct CloneAccess {
    // Copies the node's own values and parts, then its components, then its children, noting each
    // node and component in maps. The copied references still point into the source tree until
    // remap has run.
    static std::unique_ptr<Node> copy(Game& game, const Node& src, CloneMaps& maps) {
        auto n = std::make_unique<Node>(game, src.name_);
        maps.nodes[&src] = n.get();
        n->tag_ = src.tag_;
        n->active_self_ = src.active_self_;
        n->position_ = src.position_;
        n->euler_ = src.euler_;
        n->scale_ = src.scale_;
        n->sprite_ = copy_part(src.sprite_);
        n->mask_ = copy_part(src.mask_);
        n->text_ = copy_part(src.text_);
        n->image_ = copy_part(src.image_);
        n->raw_image_ = copy_part(src.raw_image_);
        n->line_ = copy_part(src.line_);
        n->particles_ = copy_part(src.particles_);
        n->animation_ = copy_part(src.animation_);
        n->audio_ = copy_part(src.audio_);
        n->collider_ = copy_part(src.collider_);
        for (const auto& c : src.components_) {
            const ClassInfo& info = c->class_info();
            // The component is made afresh and only the fields its class registers are copied
            // over; whatever it keeps outside info.fields stays as create() left it.
            auto copy = info.create();
            for (const auto& f : info.fields)
                f.copy(*copy, *c);
            maps.components[c.get()] = n->attach(std::move(copy), info);
        }
        for (const auto& ch : src.children_)
            n->add_child(copy_tree(game, *ch, maps));
        return n;
    }

    static void remap(Node& n, const CloneMaps& maps) {
        for (auto& c : n.components_) {
            for (const auto& f : c->class_info().fields)
                remap_field(*c, f, maps);
        }
        for (auto& ch : n.children_)
            remap(*ch, maps);
    }

    // A reference to something inside the copied subtree is turned to its copy. One that leads
    // outside is not in the maps and keeps its target: a cloned button pointing at its own label
    // gets the new label, but one pointing at a shared panel elsewhere still uses that panel.
    static void remap_slot(const FieldInfo& f, void* slot, const CloneMaps& maps) {
        if (f.kind == FieldKind::NodeRef) {
            if (auto it = maps.nodes.find(f.read_node(slot)); it != maps.nodes.end())
                f.assign_node(slot, it->second);
        } else if (f.kind == FieldKind::ComponentRef) {
            if (auto it = maps.components.find(f.read(slot)); it != maps.components.end())
                f.assign(slot, it->second);
        }
    }

    static void remap_field(Component& c, const FieldInfo& f, const CloneMaps& maps) {
        if (f.kind != FieldKind::NodeRef && f.kind != FieldKind::ComponentRef)
            return;
        void* addr = f.address(c);
        if (!f.is_list) {
            remap_slot(f, addr, maps);
            return;
        }
        const std::size_t n = f.list_size(addr);
        for (std::size_t i = 0; i < n; ++i)
            remap_slot(f, f.list_element(addr, i), maps);
    }
};

namespace {
std::unique_ptr<Node> copy_tree(Game& game, const Node& src, CloneMaps& maps) {
    return CloneAccess::copy(game, src, maps);
}
} // namespace

// References are remapped before on_created runs, so the hooks see the copy's own nodes, and the
// copy already hangs under its parent by then. It is switched on last, according to the parent's
// state.
Node* Game::instantiate(const Node& source, Node& parent) {
    CloneMaps maps;
    auto copy = copy_tree(*this, source, maps);
    CloneAccess::remap(*copy, maps);
    Node& placed = parent.add_child(std::move(copy));
    lifecycle_created(placed);
    placed.refresh_active(parent.active_in_hierarchy());
    return &placed;
}

// The node is marked and queued, but stays in memory until run_destroys, so pointers held by a
// running pass remain valid for the rest of it. The mark also keeps a node from being queued
// twice.
void Game::destroy(Node& node) {
    if (node.destroying_)
        return;
    node.mark_destroying();
    destroy_queue_.push_back(&node);
}

Node* Game::find(std::string_view path) const {
    return root_ ? root_->find(path) : nullptr;
}

Node* Game::find_with_tag(std::string_view tag) const {
    return root_ ? root_->find_with_tag(tag) : nullptr;
}

void Game::set_cursor(const std::string& picture, Vec2 hot_spot, int mode) {
    cursor_.picture = picture;
    cursor_.hot_spot = hot_spot;
    cursor_.mode = mode;
}

// Does nothing until the tree has changed, so hit tests can call it freely. tree_index_ is the
// node's place in the walk; raycast ranks by it and trigger events are ordered by it.
void Game::rebuild_order() {
    if (!tree_changed_)
        return;
    tree_changed_ = false;
    // The component list is only marked stale here and is left as it is, since an update pass may
    // be walking it.
    components_listed_ = false;
    nodes_in_order_.clear();
    collider_nodes_.clear();
    animated_nodes_.clear();
    if (!root_)
        return;
    for_each_node(*root_, [this](Node& n) {
        n.tree_index_ = nodes_in_order_.size();
        nodes_in_order_.push_back(&n);
        if (n.collider_)
            collider_nodes_.push_back(&n);
        if (n.animation_ || n.particles_)
            animated_nodes_.push_back(&n);
    });
}

// Only here, between passes: a pass walks the list itself, and a hit test or a tree change
// during an update must not rebuild it under the walk.
void Game::list_components() {
    // This comes first because it is what clears components_listed_ after a tree change.
    rebuild_order();
    if (components_listed_)
        return;
    components_listed_ = true;
    components_in_order_.clear();
    for (Node* n : nodes_in_order_)
        for (auto& c : n->components_)
            components_in_order_.push_back(c.get());
}

// ---------------------------------------------------------------------------------------
// Frame

void Game::step(float dt) {
    // Ads get the unscaled dt and run without a root too, so a time scale of 0 does not stop them.
    if (services_.primary_ads)
        services_.primary_ads->on_frame(dt);
    if (services_.video_ads)
        services_.video_ads->on_frame(dt);
    unscaled_delta_ = dt;
    // With a time scale of 0.5, a dt of 0.02 moves game time on by 0.01. Delayed calls, tweens and
    // animations go by this scaled step.
    delta_ = dt * time_scale_;
    time_ += delta_;
    ++frame_count_;
    in_frame_ = true;
    if (root_) {
        // Starting comes first, so components that are runnable as the frame begins have had
        // start() before input, triggers or updates reach them.
        run_start_pass();
        run_input_stage();
        run_trigger_stage();
        run_update_pass();
        run_delayed_calls();
        services_.web->poll();
        tweens_.update(delta_);
        run_animations(delta_);
    }
    // in_frame_ is still set here, so an on_destroyed hook that calls set_root has its tree put
    // aside like the other hooks.
    run_destroys();
    in_frame_ = false;
    if (root_pending_) {
        root_pending_ = false;
        replace_root(std::move(pending_root_));
    }
    // Last of all, so the outlines fit the nodes where this frame left them, including those of a
    // root that was just installed.
    focus_ring_->place();
}

namespace {
bool runnable(const Component& c) {
    const Node& n = c.node();
    return n.active_in_hierarchy() && !n.is_destroying();
}
} // namespace

void Game::run_start_pass() {
    list_components();
    if (starts_done_at_ == changes_)
        return;
    // The list is not rebuilt while this pass runs, so components added by a start() are met in
    // the next frame's start pass. The update pass of this frame skips them because started_ is
    // not set.
    const std::uint64_t at = changes_;
    for (Component* c : components_in_order_) {
        if (!c->started_ && runnable(*c)) {
            c->started_ = true;
            c->start();
        }
    }
    // Nothing changed while they started: none is left waiting until something changes.
    if (changes_ == at)
        starts_done_at_ = at;
}

// Filters components_in_order_ and keeps the result until changes_ moves. list_components has to
// run first, or the filter would go over a stale list.
void Game::find_runnable() {
    if (runnable_at_ == changes_)
        return;
    runnable_.clear();
    for (Component* c : components_in_order_)
        if (runnable(*c))
            runnable_.push_back(c);
    runnable_at_ = changes_;
}

namespace {
// How far ahead the update pass asks for a component's memory: enough to cover a miss to
// main memory at the pace of an update that does little.
constexpr std::size_t update_lookahead = 32;
} // namespace

// The components runnable when the pass began, until an update changes the tree or a node's
// activity; from there on every later component is asked anew, as it stands.
void Game::run_update_pass() {
    list_components();
    find_runnable();
    const std::uint64_t at = changes_;
    const Component* last = nullptr;
    // The kept list holds as long as changes_ stands still, which saves asking each node for its
    // state. The loop stops right after the update that moved the counter.
    for (std::size_t k = 0; k < runnable_.size() && changes_ == at; ++k) {
        if (k + update_lookahead < runnable_.size())
            __builtin_prefetch(runnable_[k + update_lookahead]);
        Component& c = *runnable_[k];
        last = &c;
        if (c.started_)
            c.update();
    }
    if (changes_ == at)
        return;
    const std::vector<Component*>& order = components_in_order_;
    // Resumes behind the last component updated, so none is updated twice. With A, B, C and D in
    // order, if B hides D's node the first loop ends after B; this one updates C and finds D no
    // longer runnable. An update must have run for changes_ to move, so last is set here.
    const auto after_last = std::find(order.begin(), order.end(), last) + 1;
    for (auto it = after_last; it != order.end(); ++it)
        if ((*it)->started_ && runnable(**it))
            (*it)->update();
}

void Game::run_input_stage() {
    // These flags and key_down_ tell of events within one frame, so they are cleared before this
    // frame's events are applied; the held states carry over.
    input_.went_down_ = input_.went_up_ = false;
    input_.key_down_.fill(false);
    // Hooks run while the events are applied, and whatever they queue lands in the other vector
    // and waits for the next frame.
    std::swap(input_.queue_, input_.applying_);
    for (const Input::Event& e : input_.applying_) {
        switch (e.type) {
        case Input::EventType::KeyDown:
            // A repeated KeyDown for a key already held does not count as going down again. A
            // press and release within one frame still leaves key_down_ set, though the key is no
            // longer held.
            if (!input_.key_held_[Input::index(e.key)])
                input_.key_down_[Input::index(e.key)] = true;
            input_.key_held_[Input::index(e.key)] = true;
            break;
        case Input::EventType::KeyUp:
            input_.key_held_[Input::index(e.key)] = false;
            break;
        default:
            handle_pointer(e);
        }
    }
    input_.applying_.clear();
    focus_ring_->update();
}

namespace {

// Passes one event to the node's components, in order. The node's state is checked once, before
// the first hook, so the later components still get the event if an earlier one hides the node.
template <class Hook> void deliver(Node* n, Hook hook) {
    if (!n || n->is_destroying() || !n->active_in_hierarchy())
        return;
    const std::size_t count = n->components().size();
    for (std::size_t i = 0; i < count; ++i)
        hook(*n->components()[i]);
}

} // namespace

void Game::handle_pointer(const Input::Event& e) {
    // Compared before the position is overwritten. A move to the same point, such as the one the
    // focus ring sends before a release, then counts as no drag.
    const bool moved = !(e.screen == input_.pointer_screen_);
    input_.pointer_screen_ = e.screen;
    input_.pointer_world_ = canvas_.screen_to_world(e.screen);
    Node* under = raycast(input_.pointer_world_.xy());
    switch (e.type) {
    case Input::EventType::PointerMove:
        set_hovered(under);
        // Drags go to the node that took the press, even when the pointer has left it.
        if (input_.held_ && moved)
            deliver(pressed_, [](Component& c) { c.on_pointer_drag(); });
        break;
    case Input::EventType::PointerDown:
        input_.held_ = true;
        input_.went_down_ = true;
        set_hovered(under);
        pressed_ = under;
        deliver(pressed_, [](Component& c) { c.on_pointer_down(); });
        break;
    case Input::EventType::PointerUp: {
        input_.held_ = false;
        input_.went_up_ = true;
        Node* pressed = pressed_;
        // The press is cancelled while pressed_ still names the node, because cancel_press ignores
        // any other. With pressed set to null, neither up nor click follows.
        if (pressed && pressed->is_destroying()) {
            cancel_press(*pressed);
            pressed = nullptr;
        }
        pressed_ = nullptr;
        deliver(pressed, [](Component& c) { c.on_pointer_up(); });
        // The release hook may have moved or hidden nodes: look again.
        Node* released_over = raycast(input_.pointer_world_.xy());
        // A click needs press and release on the same topmost node. A release elsewhere gives the
        // pressed node on_pointer_up alone.
        if (pressed && pressed == released_over)
            deliver(pressed, [](Component& c) { c.on_pointer_click(); });
        set_hovered(released_over);
        break;
    }
    default:
        break;
    }
}

// Ends the press without an up or a click. The hooks are called directly, because deliver would
// pass over a node that is hidden or being destroyed, which may be just why the press is
// cancelled.
void Game::cancel_press(Node& node) {
    if (pressed_ != &node)
        return;
    pressed_ = nullptr;
    const std::size_t count = node.components().size();
    for (std::size_t i = 0; i < count; ++i)
        node.components()[i]->on_pointer_cancel();
}

// hovered_ is updated before the hooks run, so they already see the new state. The old node hears
// its exit before the new one hears its enter.
void Game::set_hovered(Node* node) {
    if (node == hovered_)
        return;
    Node* old = hovered_;
    hovered_ = node;
    deliver(old, [](Component& c) { c.on_pointer_exit(); });
    deliver(node, [](Component& c) { c.on_pointer_enter(); });
}

// Tests the point in the node's own space, so turning and scaling need no special case. The edges
// count as inside: a width of 100 with an offset of 10 covers local x from -40 to 60.
bool Game::collider_contains(const Node& node, Vec2 p) {
    const BoxCollider* col = node.collider();
    if (!col || !col->enabled)
        return false;
    // A collider squashed to a line or a point covers no area.
    const std::optional<Vec3> local = node.world_to_local({p.x, p.y, 0});
    return local && std::abs(local->x - col->offset.x) <= col->size.x / 2 &&
           std::abs(local->y - col->offset.y) <= col->size.y / 2;
}

// Returns the topmost node whose collider holds the world point, or null. Candidates are ranked by
// draw order, depth and place in the tree, so a hit goes to what is drawn on top.
Node* Game::raycast(Vec2 point) {
    rebuild_order();
    Node* best = nullptr;
    DrawRank best_rank;
    for (Node* n : collider_nodes_) {
        if (!n->active_in_hierarchy() || n->is_destroying() || !collider_contains(*n, point))
            continue;
        const DrawRank rank{draw_order_of(*n), n->world_position().z, n->tree_index_};
        if (!best || drawn_above(rank, best_rank)) {
            best = n;
            best_rank = rank;
        }
    }
    return best;
}

namespace {

// The upright box around the collider's four turned corners. It can be larger than the collider: a
// 10 by 10 square turned by 45 degrees gets a box about 14.1 on a side.
ColliderBox world_box(const Node& n) {
    const BoxCollider& c = *n.collider();
    const Affine m = n.local_to_world();
    if (m.is_singular())
        return ColliderBox{1, 1, -1, -1}; // squashed flat, it covers no area
    const float hx = c.size.x / 2, hy = c.size.y / 2;
    // Starts inside out, so the first corner sets all four sides.
    ColliderBox b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vec3 corner :
         {Vec3{-hx, -hy, 0}, Vec3{hx, -hy, 0}, Vec3{-hx, hy, 0}, Vec3{hx, hy, 0}}) {
        const Vec3 w = m.apply({corner.x + c.offset.x, corner.y + c.offset.y, 0});
        b.min_x = std::min(b.min_x, w.x);
        b.min_y = std::min(b.min_y, w.y);
        b.max_x = std::max(b.max_x, w.x);
        b.max_y = std::max(b.max_y, w.y);
    }
    return b;
}

bool takes_part(const Node& n) {
    return n.active_in_hierarchy() && !n.is_destroying() && n.collider()->enabled;
}

} // namespace

void Game::run_trigger_stage() {
    rebuild_order();
    contacts_next_.clear();
    // World boxes once per frame; only pairs with a trigger can touch.
    boxes_.clear();
    box_is_trigger_.clear();
    for (Node* n : collider_nodes_) {
        const bool live = takes_part(*n);
        // Nodes that take no part still get an entry, an inside-out box, because the pairs found
        // below are indices that must match collider_nodes_.
        boxes_.push_back(live ? world_box(*n) : ColliderBox{1, 1, -1, -1});
        box_is_trigger_.push_back(live && n->collider()->is_trigger);
    }
    trigger_pairs_.clear();
    broad_phase_.find(boxes_, box_is_trigger_, trigger_pairs_);
    for (const TriggerBroadPhase::Pair& pair : trigger_pairs_) {
        Node* a = collider_nodes_[pair.first];
        Node* b = collider_nodes_[pair.second];
        // Ordered by address, so the same two nodes give the same Contact in each frame whichever
        // came first in the pair; the comparison with the last frame relies on it.
        contacts_next_.push_back(a < b ? Contact{a, b} : Contact{b, a});
    }
    auto less = [](const Contact& x, const Contact& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    };
    std::sort(contacts_next_.begin(), contacts_next_.end(), less);
    contacts_.swap(contacts_next_);
    // contacts_ now holds this frame, contacts_next_ the last one. The changes are gathered
    // first and delivered in tree order, so the order of events never depends on addresses.
    trigger_events_.clear();
    std::size_t i = 0, j = 0;
    // Walks both sorted lists side by side: a contact only in the new list is an enter, one only
    // in the old is an exit, and one in both gives no event. If the last frame had AB and BC and
    // this one has AB and CD, BC exits and CD enters.
    while (i < contacts_.size() || j < contacts_next_.size()) {
        if (j == contacts_next_.size() ||
            (i < contacts_.size() && less(contacts_[i], contacts_next_[j]))) {
            trigger_events_.push_back({contacts_[i++], true});
        } else if (i == contacts_.size() || less(contacts_next_[j], contacts_[i])) {
            const Contact c = contacts_next_[j++];
            // A destroyed node takes no part in events any more.
            if (!c.a->is_destroying() && !c.b->is_destroying())
                trigger_events_.push_back({c, false});
        } else {
            ++i;
            ++j;
        }
    }
    for (TriggerEvent& e : trigger_events_)
        if (e.contact.b->tree_index_ < e.contact.a->tree_index_)
            std::swap(e.contact.a, e.contact.b);
    std::sort(trigger_events_.begin(), trigger_events_.end(),
              [](const TriggerEvent& x, const TriggerEvent& y) {
                  if (x.contact.a->tree_index_ != y.contact.a->tree_index_)
                      return x.contact.a->tree_index_ < y.contact.a->tree_index_;
                  return x.contact.b->tree_index_ < y.contact.b->tree_index_;
              });
    // Both nodes are told, and deliver checks each anew, so a node hidden by an earlier hook hears
    // nothing while its partner still does.
    for (const TriggerEvent& e : trigger_events_) {
        const Contact c = e.contact;
        if (e.entered) {
            deliver(c.a, [&](Component& comp) { comp.on_trigger_enter(*c.b); });
            deliver(c.b, [&](Component& comp) { comp.on_trigger_enter(*c.a); });
        } else {
            deliver(c.a, [&](Component& comp) { comp.on_trigger_exit(*c.b); });
            deliver(c.b, [&](Component& comp) { comp.on_trigger_exit(*c.a); });
        }
    }
}

// ---------------------------------------------------------------------------------------
// Delayed calls

CallHandle Game::schedule(Component& c, const OperationInfo& op, float delay, float interval) {
    // A negative delay counts as none, and a negative interval means the call runs once. The id
    // stays with the call for as long as it is pending, while the serial is renewed whenever a
    // repeating call fires. op is kept by address, so it has to outlive the call.
    calls_.push_back(
        {&c, &op, time_ + std::max(delay, 0.0f), interval, ++call_serial_, ++call_ids_});
    return {calls_.back().id};
}

namespace {

// Drops the pending calls that match; those already due this frame stay in place but run no
// more.
template <class Calls, class Match> void drop_calls(Calls& pending, Calls& due, Match matches) {
    pending.erase(std::remove_if(pending.begin(), pending.end(), matches), pending.end());
    for (auto& d : due)
        if (matches(d))
            d.component = nullptr;
}

} // namespace

void Game::cancel(CallHandle call) {
    drop_calls(calls_, due_, [&](const DelayedCall& d) { return d.id == call.id; });
}

// An id of 0 stands for no call. A call that runs once is no longer pending while its operation
// runs, but a repeating one still is.
bool Game::is_pending(CallHandle call) const {
    return call.id != 0 && std::any_of(calls_.begin(), calls_.end(),
                                       [&](const DelayedCall& d) { return d.id == call.id; });
}

// An empty operation name cancels everything scheduled on the component. is_scheduled has no such
// rule and compares the name as given.
void Game::cancel(Component& c, std::string_view operation) {
    drop_calls(calls_, due_, [&](const DelayedCall& d) {
        return d.component == &c && (operation.empty() || d.operation->name == operation);
    });
}

bool Game::is_scheduled(const Component& c, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& d) {
        return d.component == &c && d.operation->name == operation;
    });
}

void Game::run_delayed_calls() {
    // With the game stood still nothing is due, not even a call with no delay.
    if (delta_ <= 0)
        return;
    due_.clear();
    const std::size_t before = calls_.size();
    for (std::size_t i = 0; i < before; ++i) {
        DelayedCall& d = calls_[i];
        if (d.due > time_)
            continue;
        // The copy keeps the old due time and serial for sorting, while the original is moved on
        // or dropped.
        due_.push_back(d);
        if (d.interval >= 0) {
            // The interval is added to the due time, not to the current time, so lateness does not
            // build up: a call due at 1.0 with an interval of 0.5 that fires at 1.02 is next due
            // at 1.5. One that is several intervals late fires once a frame until it has caught
            // up.
            d.due += std::max(d.interval, 1e-6f); // an interval of 0 fires once a frame
            d.serial = ++call_serial_;
        } else {
            d.component = nullptr;
        }
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [](const DelayedCall& d) { return d.component == nullptr; }),
                 calls_.end());
    std::sort(due_.begin(), due_.end(), [](const DelayedCall& x, const DelayedCall& y) {
        return x.due != y.due ? x.due < y.due : x.serial < y.serial;
    });
    for (std::size_t i = 0; i < due_.size(); ++i) {
        // Copied when its turn comes, so a cancel made by an earlier operation in this loop is
        // seen as a null component. Operations that schedule calls add to calls_, not due_, so
        // those wait for a later frame. A hidden node's calls still run.
        const DelayedCall d = due_[i];
        if (d.component && !d.component->node().is_destroying())
            d.operation->call(*d.component, 0);
    }
    due_.clear();
}

// ---------------------------------------------------------------------------------------
// Animations and particles

namespace {

// Interpolates between the two keys around t and holds the first or last value outside them; a
// track without keys gives zero. The keys must be in order of time. With 0 at time 0 and 10 at
// time 2, t = 0.5 gives u = 0.25 and a value of 2.5.
Vec3 sample(const AnimationTrack& track, float t) {
    const auto& keys = track.keys;
    if (keys.empty())
        return {};
    if (t <= keys.front().time)
        return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float u = span > 0 ? (t - keys[i - 1].time) / span : 1;
            return lerp(keys[i - 1].value, keys[i].value, u);
        }
    }
    return keys.back().value;
}

// The target is looked up from the animated node at each call, and a track whose target is not
// found is skipped. Alpha is read from the x of the value and goes to the sprite, or to the image
// when there is no sprite.
void apply_track(Node& animated, const AnimationTrack& track, float t) {
    Node* target = animated.find(track.target);
    if (!target)
        return;
    const Vec3 v = sample(track, t);
    switch (track.property) {
    case TrackProperty::Position:
        target->set_local_position(v);
        break;
    case TrackProperty::Scale:
        target->set_local_scale(v);
        break;
    case TrackProperty::Rotation:
        target->set_local_euler(v);
        break;
    case TrackProperty::Alpha:
        if (target->sprite())
            target->sprite()->color.a = v.x;
        else if (target->image())
            target->image()->color.a = v.x;
        break;
    }
}

// Fires the events after from and up to and including to, so one on the border of two frames fires
// once: at 0.5 it belongs to the step from 0.4 to 0.5, not to the next. include_from adds the
// start itself, which no earlier step has covered.
void fire_events(Node& n, const AnimationClip& clip, float from, float to, bool include_from) {
    for (const auto& ev : clip.events) {
        const bool after_from = include_from ? ev.time >= from : ev.time > from;
        if (!after_from || ev.time > to)
            continue;
        bool handled = false;
        const std::size_t count = n.components().size();
        for (std::size_t i = 0; i < count; ++i) {
            Component& c = *n.components()[i];
            if (c.class_info().operation(ev.operation)) {
                c.call(ev.operation, static_cast<float>(ev.argument));
                handled = true;
            }
        }
        if (!handled)
            n.game().log().error("animation event \"" + ev.operation + "\" of clip \"" + clip.name +
                                 "\" finds no operation on " + n.path());
    }
}

void advance(Node& n, AnimationPlayer& p, float dt) {
    // Events fire as time passes over them: a frame that stands still (time scale 0) fires
    // none, not even those at the clip's start.
    if (!p.playing || !(dt > 0) || p.current < 0 || p.current >= static_cast<int>(p.clips.size()))
        return;
    const AnimationClip& clip = p.clips[static_cast<std::size_t>(p.current)];
    const float from = p.time;
    float to = from + dt * p.speed;
    const bool first = from == 0;
    // A looping clip fires the rest of its events, then those from its start to the new time. With
    // a length of 1, going from 0.9 to 1.2 covers 0.9 to 1, wraps to 0.2 and covers 0 to 0.2.
    if (to >= clip.length) {
        fire_events(n, clip, from, clip.length, first);
        if (clip.loop && clip.length > 0) {
            to = std::fmod(to, clip.length);
            fire_events(n, clip, 0, to, true);
        } else {
            to = clip.length;
            p.playing = false;
        }
    } else {
        fire_events(n, clip, from, to, first);
    }
    p.time = to;
    // Tracks are applied after the events and also in the frame a clip ends, so a clip that does
    // not loop is left in its final pose.
    for (const auto& track : clip.tracks)
        apply_track(n, track, to);
}

} // namespace

void Game::run_animations(float dt) {
    rebuild_order();
    std::size_t count = animated_nodes_.size();
    // An event's operation may change the tree and cause animated_nodes_ to be rebuilt, so the
    // size is checked again at each step as well as the count at the start.
    for (std::size_t i = 0; i < count && i < animated_nodes_.size(); ++i) {
        Node* n = animated_nodes_[i];
        if (n->is_destroying())
            continue;
        // Particle time runs on while the node is hidden; the animation below waits until it is
        // shown.
        if (n->particles_ && n->particles_->playing) {
            n->particles_->elapsed += dt;
            if (n->particles_->elapsed >= n->particles_->lifetime)
                n->particles_->playing = false;
        }
        if (n->animation_ && n->active_in_hierarchy())
            advance(*n, *n->animation_, dt);
    }
}

// ---------------------------------------------------------------------------------------
// Destroys

void Game::forget(Node& subtree) {
    // Drops the game's own raw pointers into a subtree about to be freed: tweens, delayed calls,
    // the press, the hover and the contacts. It has to run while the nodes still exist, since
    // is_descendant_of reads them.
    tweens_.forget_subtree(subtree);
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [&](const DelayedCall& d) {
                                    return d.component->node().is_descendant_of(subtree);
                                }),
                 calls_.end());
    if (pressed_ && pressed_->is_descendant_of(subtree))
        pressed_ = nullptr;
    if (hovered_ && hovered_->is_descendant_of(subtree))
        hovered_ = nullptr;
    auto involved = [&](const Contact& c) {
        return c.a->is_descendant_of(subtree) || c.b->is_descendant_of(subtree);
    };
    // Without this the next trigger stage would look at freed nodes. Erasing keeps the rest in
    // sorted order, which its comparison of the two frames needs.
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(), involved), contacts_.end());
}

// Works in rounds, since on_destroyed hooks may destroy further nodes; those are queued for the
// next round.
void Game::run_destroys() {
    while (!destroy_queue_.empty()) {
        std::vector<Node*> queue;
        queue.swap(destroy_queue_);
        std::vector<Node*> tops;
        // A node whose parent is also being destroyed is freed along with it, so only the tops are
        // handled. Freeing both on their own would touch the child after it was gone.
        for (Node* n : queue)
            if (!n->parent_ || !n->parent_->destroying_)
                tops.push_back(n);
        for (Node* top : tops) {
            // The whole subtree is switched off, then told of its end, then forgotten, and only
            // then freed, so the hooks run while all its nodes still exist.
            top->refresh_active(false);
            for_each_node(*top, [](Node& n) {
                for (auto& c : n.components_)
                    c->on_destroyed();
            });
            forget(*top);
            // The flat lists still hold pointers to these nodes, so they must be rebuilt before
            // their next use.
            mark_tree_changed();
            if (top == root_.get()) {
                root_.reset();
                continue;
            }
            auto& sib = top->parent_->children_;
            sib.erase(
                std::find_if(sib.begin(), sib.end(), [top](auto& c) { return c.get() == top; }));
        }
    }
}

} // namespace engine
