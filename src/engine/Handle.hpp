#pragma once

// A reference to a node or a component that may outlive it: a designer reference, class-wide
// state, a callback from the platform. It reads as null once the target has been freed (at the
// end of the frame in which it was destroyed), as a destroyed object reads on the platform
// the game was designed for, and never reaches another object that took the freed place.
//
// It stands in for a plain pointer: assign a T* (or nullptr), test it with `if (h)` or
// `h == nullptr`, compare it with a T*, and reach the target with `->`, `*` or get().
// `->` and `*` on a null handle are a fault, as on a null pointer. A handle is used only while
// its game exists (the game owns every callback that might hold one).

#include "Fwd.hpp"
#include "NodeRef.hpp"
#include "ObjectTable.hpp"

#include <cstddef>
#include <type_traits>

namespace engine {

// A node's entry in its game's object table (defined with Node), so that a handle to a node
// can be made where Node is only declared.
[[nodiscard]] ObjectId node_object_id(const Node& node);
[[nodiscard]] const ObjectTable& node_object_table(const Node& node);

// T may be incomplete where a handle is only declared or copied (a member of a component's
// header); a Handle<Node> may also be made, tested and read with Node only declared. Making a
// component's handle from a T*, and testing or reading it, need T complete.
template <class T> class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        static_assert(std::disjunction_v<std::is_same<T, Node>, std::is_base_of<Component, T>>,
                      "a handle refers to a Node or a component");
        if constexpr (std::is_same_v<T, Node>) {
            if (target) {
                table_ = &node_object_table(*target);
                id_ = node_object_id(*target);
            }
        } else if (target && target->object_id().generation != 0) {
            // A component not yet on a node has no id and gives a null handle.
            table_ = &target->object_table();
            id_ = target->object_id();
        }
    }

    // The target, or null when it was never set or has been freed.
    [[nodiscard]] T* get() const {
        if (!table_)
            return nullptr;
        void* object = table_->resolve(id_);
        if constexpr (std::is_same_v<T, Node>)
            return static_cast<Node*>(object);
        else
            return static_cast<T*>(static_cast<Component*>(object));
    }
    // A node is reached through NodeRef, so that its users need Node declared only.
    auto operator->() const {
        if constexpr (std::is_same_v<T, Node>)
            return NodeRef(get());
        else
            return get();
    }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Handle& h, std::nullptr_t) { return h.get() == nullptr; }
    friend bool operator==(const Handle& h, const T* p) { return h.get() == p; }
    // Two handles are equal when they reach the same target now (two dead ones are equal).
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

  private:
    const ObjectTable* table_ = nullptr;
    ObjectId id_;
};

} // namespace engine
