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
#include "ObjectTable.hpp"

#include <cstddef>
#include <type_traits>

namespace engine {

// T may be incomplete where a handle is only declared or copied (a member of a component's
// header); a Handle<Node> may also be tested and read with Node only declared. Making a handle
// from a T*, and testing or reading a component's handle, need T complete.
template <class T> class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        static_assert(std::is_same_v<T, Node> || std::is_base_of_v<Component, T>,
                      "a handle refers to a Node or a component");
        // A component not yet on a node has no id and gives a null handle.
        if (target && target->object_id().generation != 0) {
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
    T* operator->() const { return get(); }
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
