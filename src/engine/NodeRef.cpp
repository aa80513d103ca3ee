/*
 * Passes calls on to the node held in node_, so callers can work with a node through a small
 * value. The methods are const because the ref itself does not change, though many of them change
 * the node. Nothing here tests node_ before using it, so a ref must hold a live node when a method
 * is called. Lookups that give a NodeRef pass on the null that Node returns when nothing is found.
 */
#include "NodeRef.hpp"

#include "Handle.hpp"
#include "Node.hpp"

namespace engine {

// The handle is read once, here; later calls use node_ and do not ask this handle again.
NodeRef::NodeRef(const Handle<Node>& handle) : node_(handle.get()) {}

// Gives back a handle, the form to keep when the node may be freed in the meantime, since handles
// read null once its destructor has begun.
NodeRef::operator Handle<Node>() const {
    return node_;
}

void NodeRef::set_name(std::string name) const {
    node_->set_name(std::move(name));
}

void NodeRef::set_tag(std::string tag) const {
    node_->set_tag(std::move(tag));
}

// Any activation hooks this sets off have run by the time it returns.
void NodeRef::set_active(bool active) const {
    node_->set_active(active);
}

void NodeRef::set_sibling_index(int index) const {
    node_->set_sibling_index(index);
}

// Both refs must hold a node. During a tree walk the result is true although the move is still
// waiting, so parent() can go on giving the old parent.
bool NodeRef::set_parent(NodeRef new_parent, bool keep_world) const {
    return node_->set_parent(*new_parent.node_, keep_world);
}

void NodeRef::set_local_position(Vec3 p) const {
    node_->set_local_position(p);
}

void NodeRef::set_local_euler(Vec3 degrees) const {
    node_->set_local_euler(degrees);
}

void NodeRef::set_local_scale(Vec3 s) const {
    node_->set_local_scale(s);
}

void NodeRef::set_world_position(Vec3 p) const {
    node_->set_world_position(p);
}

// The sprite belongs to the node, so the reference must not be kept past the node's life. A second
// call returns the same sprite; the other add methods for parts work alike.
Sprite& NodeRef::add_sprite() const {
    return node_->add_sprite();
}

TextLabel& NodeRef::add_text() const {
    return node_->add_text();
}

UiImage& NodeRef::add_image() const {
    return node_->add_image();
}

LineStrip& NodeRef::add_line() const {
    return node_->add_line();
}

AudioSource& NodeRef::add_audio() const {
    return node_->add_audio();
}

BoxCollider& NodeRef::add_collider() const {
    return node_->add_collider();
}

// Ends the life of the collider, and with it any pointer or reference to it obtained earlier.
void NodeRef::remove_collider() const {
    node_->remove_collider();
}

bool NodeRef::play_animation(std::string_view clip) const {
    return node_->play_animation(clip);
}

// This overload is private in Node and reachable here because NodeRef is its friend.
Component* NodeRef::add_component(const std::type_info& type) const {
    return node_->add_component(type);
}

Component* NodeRef::add_component(std::string_view class_name) const {
    return node_->add_component(class_name);
}

bool NodeRef::call(std::string_view operation, float argument) const {
    return node_->call(operation, argument);
}

bool NodeRef::try_call(std::string_view operation, float argument) const {
    return node_->try_call(operation, argument);
}

Game& NodeRef::game() const {
    return node_->game();
}

// Refers to the node's own string, so it shows later renames and ends with the node; path() builds
// a new string instead.
const std::string& NodeRef::name() const {
    return node_->name();
}

const std::string& NodeRef::tag() const {
    return node_->tag();
}

std::string NodeRef::path() const {
    return node_->path();
}

bool NodeRef::active_self() const {
    return node_->active_self();
}

bool NodeRef::active_in_hierarchy() const {
    return node_->active_in_hierarchy();
}

bool NodeRef::is_destroying() const {
    return node_->is_destroying();
}

// The root has no parent, so the ref made here comes from null; check before calling through it.
NodeRef NodeRef::parent() const {
    return node_->parent();
}

std::size_t NodeRef::child_count() const {
    return node_->child_count();
}

NodeRef NodeRef::child(std::size_t index) const {
    return node_->child(index);
}

NodeRef NodeRef::child(std::string_view name) const {
    return node_->child(name);
}

// This is the node's live list, not a copy: adding or moving children while iterating over it can
// invalidate the iterators.
const std::vector<std::unique_ptr<Node>>& NodeRef::children() const {
    return node_->children();
}

int NodeRef::sibling_index() const {
    return node_->sibling_index();
}

NodeRef NodeRef::find(std::string_view path) const {
    return node_->find(path);
}

bool NodeRef::is_descendant_of(const Node& ancestor) const {
    return node_->is_descendant_of(ancestor);
}

Vec3 NodeRef::local_position() const {
    return node_->local_position();
}

Vec3 NodeRef::local_euler() const {
    return node_->local_euler();
}

Vec3 NodeRef::local_scale() const {
    return node_->local_scale();
}

// Composed anew through all the parents on each call, so keep the result when several points need
// it.
Affine NodeRef::local_to_world() const {
    return node_->local_to_world();
}

Vec3 NodeRef::world_position() const {
    return node_->world_position();
}

// Empty when the node or a parent has flattened the plane, for example with a zero scale.
std::optional<Vec3> NodeRef::world_to_local(Vec3 p) const {
    return node_->world_to_local(p);
}

// Null when the node has no such part; the getters below follow the same rule.
Sprite* NodeRef::sprite() const {
    return node_->sprite();
}

SpriteMask* NodeRef::sprite_mask() const {
    return node_->sprite_mask();
}

TextLabel* NodeRef::text() const {
    return node_->text();
}

UiImage* NodeRef::image() const {
    return node_->image();
}

RawImage* NodeRef::raw_image() const {
    return node_->raw_image();
}

LineStrip* NodeRef::line() const {
    return node_->line();
}

ParticleEmitter* NodeRef::particles() const {
    return node_->particles();
}

AnimationPlayer* NodeRef::animation() const {
    return node_->animation();
}

AudioSource* NodeRef::audio() const {
    return node_->audio();
}

BoxCollider* NodeRef::collider() const {
    return node_->collider();
}

const std::vector<std::unique_ptr<Component>>& NodeRef::components() const {
    return node_->components();
}

// Tests components in the order they were attached and stops at the first that passes.
Component* NodeRef::first_component(ComponentTest test) const {
    for (const auto& c : node_->components())
        if (test(*c))
            return c.get();
    return nullptr;
}

// Depth-first, this node before its children: with children B and C, and D below B, the order is
// this node, B, D, C. Inactive nodes are searched too.
Component* NodeRef::first_component_in_children(ComponentTest test) const {
    if (Component* c = first_component(test))
        return c;
    for (const auto& child : node_->children())
        if (Component* c = NodeRef(*child).first_component_in_children(test))
            return c;
    return nullptr;
}

} // namespace engine
