/*
 * Reaches node handles through untyped slots and searches a node's components by predicate; each
 * slot passed in must really be a Handle<Node>.
 */
#include "engine/Describe.hpp"

#include "engine/Node.hpp"

namespace engine::detail {

void fill_node_ref(FieldInfo& f) {
    f.assign_node = [](void* slot, Node* n) { *static_cast<Handle<Node>*>(slot) = n; };
    f.read_node = [](void* slot) { return static_cast<Handle<Node>*>(slot)->get(); };
}

Component* find_component(Node& node, bool (*matches)(const Component&)) {
    for (const auto& c : node.components())
        if (matches(*c))
            return c.get();
    return nullptr;
}

} // namespace engine::detail
