/*
 * Builds and changes the scene tree: parents own their children, activity flows down from parent
 * to child, and world transforms are composed up the parent chain. A node enters the game's object
 * table when constructed and a component when attached; the node's destructor takes both out.
 * Changes to the tree's shape or parts are reported with mark_tree_changed. While the game is
 * walking the tree, set_parent and set_sibling_index queue their move in the Game instead of
 * editing the child lists.
 */
#include "Node.hpp"

#include "Game.hpp"
#include "Handle.hpp"
#include "SmallBlockPool.hpp"
#include "engine/ClassInfo.hpp"
#include "engine/ClassRegistry.hpp"
#include "engine/Log.hpp"

#include <algorithm>

namespace engine {

void* Node::operator new(std::size_t size) {
    return SmallBlockPool::allocate(size);
}

void Node::operator delete(void* block, std::size_t size) noexcept {
    SmallBlockPool::release(block, size);
}

Node::Node(Game& game, std::string name)
    : game_(&game), id_(game.objects().add(this)), name_(std::move(name)) {}

Node::~Node() {
    // Handles read null from here on; the children leave the table as they are freed after.
    for (const auto& c : components_)
        game_->objects().remove(c->id_);
    // Members are destroyed in reverse order of declaration, so without this line the components
    // would go after the children, the names and the drawing parts.
    components_.clear();
    game_->objects().remove(id_);
}

ObjectId node_object_id(const Node& node) {
    return node.object_id();
}

const ObjectTable& node_object_table(const Node& node) {
    return node.object_table();
}

const ObjectTable& Node::object_table() const {
    return game_->objects();
}

std::string Node::path() const {
    if (!parent_)
        return name_;
    return parent_->path() + "/" + name_;
}

// The root yields an empty string, so its direct children start the path without a slash: for
// Canvas/inventory/Boxes the calls return "", "inventory" and "inventory/Boxes".
std::string Node::path_below_root() const {
    if (!parent_)
        return {};
    const std::string above = parent_->path_below_root();
    return above.empty() ? name_ : above + "/" + name_;
}

void Node::set_active(bool active) {
    if (active_self_ == active)
        return;
    active_self_ = active;
    // A node without a parent counts as active from above only when it is the game's root, so a
    // detached tree stays inactive and runs no hooks.
    refresh_active(parent_ ? parent_->active_in_hierarchy_ : game_->root() == this);
}

// Recomputes the effective state from the parent's state and the node's own flag. When it comes
// out unchanged the whole subtree is skipped: below a node that is switched off itself, activating
// the parent changes nothing.
void Node::refresh_active(bool parent_active) {
    const bool now = parent_active && active_self_;
    if (now == active_in_hierarchy_)
        return;
    // Held until this call returns, so moves that hooks ask for are queued and the child lists do
    // not shift under the loops.
    const Game::TreeWalk walk(*game_);
    // Set before the hooks run, so they read the new state, and a set_active call from within a
    // hook compares against it.
    active_in_hierarchy_ = now;
    game_->mark_activity_changed();
    // Components added by these hooks ran their own activation already.
    const std::size_t count = components_.size();
    // Goes by index because a hook may add a component, and growing the vector would invalidate
    // iterators.
    for (std::size_t i = 0; i < count; ++i) {
        if (now)
            components_[i]->on_activated();
        else
            components_[i]->on_deactivated();
    }
    if (!now)
        game_->cancel_press(*this);
    // A hook may have flipped this node again; children follow what holds now.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->refresh_active(active_in_hierarchy_);
}

// Only flags the subtree; nothing is freed and no hook runs here.
void Node::mark_destroying() {
    destroying_ = true;
    game_->mark_activity_changed();
    for (auto& c : children_)
        c->mark_destroying();
}

Node* Node::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

Node* Node::child(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name)
            return c.get();
    return nullptr;
}

int Node::sibling_index() const {
    if (!parent_)
        return 0;
    const auto& sib = parent_->children_;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void Node::set_sibling_index(int index) {
    if (!parent_)
        return;
    if (game_->walking_tree()) {
        game_->queue_move({this, nullptr, false, index}, "set_sibling_index");
        return;
    }
    auto& sib = parent_->children_;
    const int from = sibling_index();
    // Among four siblings, index 9 becomes 3 and -2 becomes 0.
    const int to = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == to)
        return;
    // The target counts positions after the removal, so it is also the final index: moving A to 2
    // in A B C D leaves B C D, then gives B C A D.
    auto self = std::move(sib[from]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + to, std::move(self));
    game_->mark_tree_changed();
}

bool Node::set_parent(Node& new_parent, bool keep_world) {
    // A node counts as its own descendant, so this also refuses making a node its own parent.
    // Without the check the tree could close into a loop that the parent walks never leave.
    if (new_parent.is_descendant_of(*this))
        return false;
    if (parent_ == &new_parent)
        return true;
    if (!parent_)
        return false; // the root stays the root
    if (game_->walking_tree()) {
        game_->queue_move({this, &new_parent, keep_world, 0}, "set_parent");
        // True means the move was accepted; the parent has not changed yet.
        return true;
    }
    // Must be read before parent_ changes, since the world transform is composed through the old
    // parents.
    const Affine world = local_to_world();
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; });
    // Ownership is taken out first; erasing the slot while it still owned the node would destroy
    // this very object.
    std::unique_ptr<Node> self = std::move(*it);
    sib.erase(it);
    parent_ = &new_parent;
    new_parent.children_.push_back(std::move(self));
    // Only the position is converted; rotation and scale keep their local values. A node at world
    // x 10 put under an unturned, unscaled parent at x 4 gets local x 6.
    if (keep_world)
        set_world_position({world.tx, world.ty, world.tz});
    game_->mark_tree_changed();
    // Comes last because it can run hooks, which then see the node in its new place.
    refresh_active(new_parent.active_in_hierarchy_);
    return true;
}

// The child must not be null. The returned reference outlasts later growth of the list, because
// the vector holds pointers and the node itself does not move.
Node& Node::add_child(std::unique_ptr<Node> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    game_->mark_tree_changed();
    return *children_.back();
}

// Walks one step per slash and stops at the first missing name. Empty steps stay on the current
// node, so "/a//b/" finds the same node as "a/b".
Node* Node::find(std::string_view path) const {
    const Node* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        at = step.empty() ? at : at->child(step);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(at);
}

// A node is tested before its children, and one child's whole subtree before the next child, so
// the first match in tree order wins.
Node* Node::find_descendant(std::string_view name) const {
    if (name_ == name)
        return const_cast<Node*>(this);
    for (const auto& c : children_)
        if (Node* n = c->find_descendant(name))
            return n;
    return nullptr;
}

Node* Node::find_with_tag(std::string_view tag) const {
    if (tag_ == tag)
        return const_cast<Node*>(this);
    for (const auto& c : children_)
        if (Node* n = c->find_with_tag(tag))
            return n;
    return nullptr;
}

bool Node::is_descendant_of(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == &ancestor)
            return true;
    return false;
}

void Node::set_local_position(Vec3 p) {
    position_ = p;
}
// Normalised only on reading: -90 is stored as written and reads back as 270, while
// local_transform uses the stored value.
Vec3 Node::local_euler() const {
    return {normalize_degrees(euler_.x), normalize_degrees(euler_.y), normalize_degrees(euler_.z)};
}
void Node::set_local_euler(Vec3 degrees) {
    euler_ = degrees;
}
void Node::set_local_scale(Vec3 s) {
    scale_ = s;
}

Affine Node::local_transform() const {
    return Affine::from_trs(position_, euler_, scale_);
}

// Each parent multiplies from the left, so the inner transform applies first: a child at x 3 under
// a parent at x 10 with scale 2 lands at 2 * 3 + 10 = 16. Nothing is cached; every call walks to
// the top.
Affine Node::local_to_world() const {
    Affine m = local_transform();
    for (const Node* p = parent_; p; p = p->parent_)
        m = p->local_transform() * m;
    return m;
}

Vec3 Node::world_position() const {
    const Affine m = local_to_world();
    return {m.tx, m.ty, m.tz};
}

void Node::set_world_position(Vec3 p) {
    if (!parent_) {
        position_ = p;
        return;
    }
    // Undoes the parent's whole world transform to get the position in the parent's space, which
    // is where position_ is measured.
    if (const std::optional<Affine> to_parent = parent_->local_to_world().inverse())
        position_ = to_parent->apply(p);
}

std::optional<Vec3> Node::world_to_local(Vec3 p) const {
    const std::optional<Affine> to_local = local_to_world().inverse();
    if (!to_local)
        return std::nullopt;
    return to_local->apply(p);
}

namespace {
// Creates the part on first use and returns the existing one afterwards, so a node has at most one
// of each kind and a repeated add keeps its settings. Only a real creation marks the tree as
// changed.
template <class T> T& ensure(std::unique_ptr<T>& slot, Game& game) {
    if (!slot) {
        slot = std::make_unique<T>();
        game.mark_tree_changed();
    }
    return *slot;
}
} // namespace

Sprite& Node::add_sprite() {
    return ensure(sprite_, *game_);
}
SpriteMask& Node::add_sprite_mask() {
    return ensure(mask_, *game_);
}
TextLabel& Node::add_text() {
    return ensure(text_, *game_);
}
UiImage& Node::add_image() {
    return ensure(image_, *game_);
}
RawImage& Node::add_raw_image() {
    return ensure(raw_image_, *game_);
}
LineStrip& Node::add_line() {
    return ensure(line_, *game_);
}
ParticleEmitter& Node::add_particles() {
    return ensure(particles_, *game_);
}
AnimationPlayer& Node::add_animation() {
    return ensure(animation_, *game_);
}
AudioSource& Node::add_audio() {
    return ensure(audio_, *game_);
}
BoxCollider& Node::add_collider() {
    return ensure(collider_, *game_);
}

void Node::remove_collider() {
    if (collider_) {
        collider_.reset();
        game_->mark_tree_changed();
    }
}

bool Node::play_animation(std::string_view clip) {
    if (!animation_) {
        game_->log().error("play_animation: node " + path() + " has no animation player");
        return false;
    }
    // The first clip of that name wins, and asking for the clip already playing restarts it.
    for (std::size_t i = 0; i < animation_->clips.size(); ++i) {
        if (animation_->clips[i].name == clip) {
            animation_->current = static_cast<int>(i);
            animation_->time = 0;
            animation_->playing = true;
            return true;
        }
    }
    game_->log().error("play_animation: node " + path() + " has no clip \"" + std::string(clip) +
                       "\"");
    return false;
}

Component* Node::add_component(std::string_view class_name) {
    const ClassInfo* info = game_->classes().find(class_name);
    if (!info) {
        game_->log().error("add_component: unknown component class \"" + std::string(class_name) +
                           "\" on " + path());
        return nullptr;
    }
    // Attaching first gives the component its node, class info and id before on_created can use
    // them.
    Component* c = attach(info->create(), *info);
    c->on_created();
    if (active_in_hierarchy_)
        c->on_activated();
    return c;
}

Component* Node::add_component(const std::type_info& type) {
    const ClassInfo* info = game_->classes().find(std::type_index(type));
    if (!info) {
        game_->log().error(std::string("add_component: component class not registered, on ") +
                           path());
        return nullptr;
    }
    // Goes through the name overload so that both ways of adding share the same attach and hook
    // order.
    return add_component(info->name);
}

// Keeps the address of the class info, so it must outlive the component. The id is registered for
// the component's own address, which stays the same when the unique_ptr moves into the vector.
Component* Node::attach(std::unique_ptr<Component> c, const ClassInfo& info) {
    c->node_ = this;
    c->info_ = &info;
    c->id_ = game_->objects().add(c.get());
    components_.push_back(std::move(c));
    game_->mark_tree_changed();
    return components_.back().get();
}

bool Node::call(std::string_view operation, float argument) {
    if (try_call(operation, argument))
        return true;
    game_->log().error(path() + " has no component with operation \"" + std::string(operation) +
                       "\"");
    return false;
}

// Stops at the first component whose class has the operation and returns that component's result;
// later ones are not tried.
bool Node::try_call(std::string_view operation, float argument) {
    for (const auto& component : components_)
        if (component->class_info().operation(operation))
            return component->call(operation, argument);
    return false;
}

} // namespace engine
