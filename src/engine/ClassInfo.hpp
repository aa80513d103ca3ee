#pragma once

// What the engine knows about a component class: its name in scene files, its designer fields
// and the operations that can be called by name (delayed calls, animation events, buttons).
// Each class declares them once, in a static `describe(Describe<T>&)`; see Describe.hpp.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class Node;

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, NodeRef, ComponentRef };

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool is_list = false; // a std::vector of `kind`
    // The member itself, or the std::vector for a list.
    std::function<void*(Component&)> address;
    // Copies the member from one instance to another of the same class (used by cloning).
    std::function<void(Component& to, const Component& from)> copy;
    // Lists only: element access on the std::vector behind `address`.
    std::function<std::size_t(void* list)> list_size;
    std::function<void(void* list, std::size_t n)> list_resize;
    std::function<void*(void* list, std::size_t i)> list_element;
    // Node references only: store a node into the slot (a Handle<Node>) and read it back.
    std::function<void(void* slot, Node* n)> assign_node;
    std::function<Node*(void* slot)> read_node;
    // Component references only: the referenced class, how to find one on a node, and how to
    // store a found component into the slot (a typed Handle) and read it back.
    std::type_index component_type = typeid(void);
    std::function<Component*(Node&)> find_on;
    std::function<bool(void* slot, Component* c)> assign; // false when `c` has the wrong class
    std::function<Component*(void* slot)> read;
};

struct OperationInfo {
    std::string name;
    // Calls the operation; operations without a parameter ignore the argument.
    std::function<void(Component&, float argument)> call;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    [[nodiscard]] const FieldInfo* field(std::string_view field_name) const;
    [[nodiscard]] const OperationInfo* operation(std::string_view op_name) const;
};

} // namespace engine
