#pragma once

// Declares a component class's designer fields and named operations once:
//
//   static void describe(Describe<Door_script>& d) {
//       d.field("door_val", &Door_script::door_val)
//        .field("move_clip", &Door_script::move_clip)
//        .operation("hide_show_fun", &Door_script::hide_show_fun);
//   }
//
// Field types: bool, int, float, std::string, Vec2, Vec3, Color, Handle<Node>, a Handle of any
// component class, and std::vector of any of these. References are handles, never plain
// pointers, because the scene may free what they point at while the component lives on. Operations
// take no parameter, an int or a float (animation events and ops invoked with an argument pass it
// on).

#include "ClassInfo.hpp"
#include "Component.hpp"
#include "Fwd.hpp"
#include "Handle.hpp"
#include "Math.hpp"

#include <type_traits>

namespace engine {

namespace detail {

template <class M> struct FieldTraits;

template <> struct FieldTraits<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct FieldTraits<int> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct FieldTraits<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
};
template <> struct FieldTraits<Vec2> { static constexpr FieldKind kind = FieldKind::Vec2; };
template <> struct FieldTraits<Vec3> { static constexpr FieldKind kind = FieldKind::Vec3; };
template <> struct FieldTraits<Color> { static constexpr FieldKind kind = FieldKind::Color; };
template <> struct FieldTraits<Handle<Node>> {
    static constexpr FieldKind kind = FieldKind::NodeRef;
};
template <class C>
requires std::is_base_of_v<Component, C>
struct FieldTraits<Handle<C>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
};

void fill_node_ref(FieldInfo& f);
// The first component on the node that `matches`, or null.
Component* find_component(Node& node, bool (*matches)(const Component&));

template <class C>
requires std::is_base_of_v<Component, C>
void fill_component_ref_for(FieldInfo& f) {
    f.component_type = typeid(C);
    f.find_on = [](Node& n) {
        return find_component(
            n, [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; });
    };
    f.assign = [](void* slot, Component* c) {
        C* typed = c ? dynamic_cast<C*>(c) : nullptr;
        if (c && !typed)
            return false;
        *static_cast<Handle<C>*>(slot) = typed;
        return true;
    };
    f.read = [](void* slot) -> Component* { return static_cast<Handle<C>*>(slot)->get(); };
}

template <class M> struct HandleTarget {};
template <class C> struct HandleTarget<Handle<C>> { using type = C; };

template <class M> struct ElementOf {
    using type = M;
    static constexpr bool is_list = false;
};
template <class E> struct ElementOf<std::vector<E>> {
    using type = E;
    static constexpr bool is_list = true;
};

} // namespace detail

template <class T> class Describe {
  public:
    explicit Describe(ClassInfo& info) : info_(info) {}

    template <class M, class C> Describe& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        using Elem = typename detail::ElementOf<M>::type;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = detail::FieldTraits<Elem>::kind;
        f.is_list = detail::ElementOf<M>::is_list;
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        f.copy = [member](Component& to, const Component& from) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        if constexpr (detail::ElementOf<M>::is_list) {
            f.list_size = [](void* l) { return static_cast<M*>(l)->size(); };
            f.list_resize = [](void* l, std::size_t n) { static_cast<M*>(l)->resize(n); };
            f.list_element = [](void* l, std::size_t i) -> void* {
                return &(*static_cast<M*>(l))[i];
            };
        }
        if constexpr (std::is_same_v<Elem, Handle<Node>>)
            detail::fill_node_ref(f);
        else if constexpr (detail::FieldTraits<Elem>::kind == FieldKind::ComponentRef)
            detail::fill_component_ref_for<typename detail::HandleTarget<Elem>::type>(f);
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C> Describe& operation(std::string name, void (C::*op)()) {
        info_.operations.push_back(
            {std::move(name), [op](Component& c, float) { (static_cast<T&>(c).*op)(); }});
        return *this;
    }
    template <class C> Describe& operation(std::string name, void (C::*op)(int)) {
        info_.operations.push_back({std::move(name), [op](Component& c, float a) {
                                        (static_cast<T&>(c).*op)(round_half_even(a));
                                    }});
        return *this;
    }
    template <class C> Describe& operation(std::string name, void (C::*op)(float)) {
        info_.operations.push_back(
            {std::move(name), [op](Component& c, float a) { (static_cast<T&>(c).*op)(a); }});
        return *this;
    }

  private:
    ClassInfo& info_;
};

} // namespace engine
