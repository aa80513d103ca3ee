#pragma once

// A node for code that does not need Node's layout: every call forwards to the node's own
// (Node.hpp says what each guarantees) from NodeRef.cpp, so that a source reaching nodes only
// through NodeRef does not recompile when Node's implementation changes. The engine itself,
// whose walks are hot, uses Node directly.
//
// A ref stands in for a `Node*`: it is made from a Node* or Node& (null when the pointer is),
// converts back to Node* and Node&, tests as a pointer does, and reads with `->` or `.`; `*` and
// `->` on a null ref are a fault, as on a null pointer. As Node's own const accessors hand out its
// parent and children for change, a ref made from a const node may change it.

#include "Fwd.hpp"
#include "Math.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class NodeRef {
  public:
    NodeRef() = default;
    NodeRef(std::nullptr_t) {}
    NodeRef(const Node* node) : node_(const_cast<Node*>(node)) {}
    NodeRef(const Node& node) : node_(const_cast<Node*>(&node)) {}
    NodeRef(const std::unique_ptr<Node>& node) : node_(node.get()) {}
    NodeRef(const Handle<Node>& handle);

    [[nodiscard]] Node* get() const { return node_; }
    operator Node*() const { return node_; }
    operator Node&() const { return *node_; }
    operator Handle<Node>() const;
    Node& operator*() const { return *node_; }
    const NodeRef* operator->() const { return this; }

    [[nodiscard]] Game& game() const;
    [[nodiscard]] const std::string& name() const;
    [[nodiscard]] const std::string& tag() const;
    [[nodiscard]] std::string path() const;

    [[nodiscard]] bool active_self() const;
    [[nodiscard]] bool active_in_hierarchy() const;
    [[nodiscard]] bool is_destroying() const;

    [[nodiscard]] NodeRef parent() const;
    [[nodiscard]] std::size_t child_count() const;
    [[nodiscard]] NodeRef child(std::size_t index) const;
    [[nodiscard]] NodeRef child(std::string_view name) const;
    [[nodiscard]] const std::vector<std::unique_ptr<Node>>& children() const;
    [[nodiscard]] int sibling_index() const;
    [[nodiscard]] NodeRef find(std::string_view path) const;
    [[nodiscard]] bool is_descendant_of(const Node& ancestor) const;

    [[nodiscard]] Vec3 local_position() const;
    [[nodiscard]] Vec3 local_euler() const;
    [[nodiscard]] Vec3 local_scale() const;
    [[nodiscard]] Affine local_to_world() const;
    [[nodiscard]] Vec3 world_position() const;
    [[nodiscard]] std::optional<Vec3> world_to_local(Vec3 p) const;

    [[nodiscard]] Sprite* sprite() const;
    [[nodiscard]] SpriteMask* sprite_mask() const;
    [[nodiscard]] TextLabel* text() const;
    [[nodiscard]] UiImage* image() const;
    [[nodiscard]] RawImage* raw_image() const;
    [[nodiscard]] LineStrip* line() const;
    [[nodiscard]] ParticleEmitter* particles() const;
    [[nodiscard]] AnimationPlayer* animation() const;
    [[nodiscard]] AudioSource* audio() const;
    [[nodiscard]] BoxCollider* collider() const;

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const;
    template <class T> [[nodiscard]] T* get_component() const {
        return dynamic_cast<T*>(first_component(&is_a<T>));
    }
    template <class T> [[nodiscard]] T* get_component_in_children() const {
        return dynamic_cast<T*>(first_component_in_children(&is_a<T>));
    }

    void set_name(std::string name) const;
    void set_tag(std::string tag) const;
    void set_active(bool active) const;
    void set_sibling_index(int index) const;
    bool set_parent(NodeRef new_parent, bool keep_world = false) const;

    void set_local_position(Vec3 p) const;
    void set_local_euler(Vec3 degrees) const;
    void set_local_scale(Vec3 s) const;
    void set_world_position(Vec3 p) const;

    Sprite& add_sprite() const;
    TextLabel& add_text() const;
    UiImage& add_image() const;
    LineStrip& add_line() const;
    AudioSource& add_audio() const;
    BoxCollider& add_collider() const;
    void remove_collider() const;
    bool play_animation(std::string_view clip) const;

    template <class T> T* add_component() const {
        return static_cast<T*>(add_component(typeid(T)));
    }
    Component* add_component(std::string_view class_name) const;
    bool call(std::string_view operation, float argument = 0) const;
    bool try_call(std::string_view operation, float argument = 0) const;

  private:
    using ComponentTest = bool (*)(const Component&);
    template <class T> static bool is_a(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    [[nodiscard]] Component* first_component(ComponentTest test) const;
    Component* add_component(const std::type_info& type) const;
    [[nodiscard]] Component* first_component_in_children(ComponentTest test) const;

    Node* node_ = nullptr;
};

} // namespace engine
