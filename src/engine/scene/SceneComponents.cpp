/*
 * Creates the components listed for a node and fills their designer fields from the scene values.
 * Control narrows step by step: the list, one entry, its members, one field, then one value whose
 * FieldKind picks the C++ type to write. Plain values are written straight into the component
 * through untyped addresses supplied by FieldInfo. A reference given as a path is handed to
 * SceneReferences instead, since the node it names may not be built yet. A fault skips the entry,
 * member or value concerned, and reading goes on with the next.
 */
#include "engine/scene/SceneComponents.hpp"

#include "engine/ClassRegistry.hpp"
#include "engine/Node.hpp"
#include "engine/scene/SceneReferences.hpp"
#include "engine/scene/SceneValue.hpp"
#include "engine/scene/SceneValueReader.hpp"

namespace engine {

namespace {

// The end of the message about a field `info` does not have.
std::string field_hint(const ClassInfo& info, std::string_view written) {
    if (info.fields.empty())
        return "it has no designer fields";
    std::vector<std::string_view> names;
    for (const FieldInfo& f : info.fields)
        names.push_back(f.name);
    return spelling_hint(written, names, "its fields: ");
}

// `slot` must point to a real T: the cast from void* is unchecked, so the case in read_value has
// to match the type of the field.
template <class T>
bool read_as(const SceneValueReader& values, const SceneValue& value, void* slot,
             const SceneWhere& where) {
    return values.read(value, where, *static_cast<T*>(slot));
}

} // namespace

void SceneComponents::read(const SceneValue& list, Node& node, std::string_view node_path) {
    const SceneWhere where{node_path, {}, "components"};
    if (!list.is_array()) {
        values_.wrong(where, "an array [...] of components", list);
        return;
    }
    const auto entries = list.elements();
    // Components are attached in the order of the array; a rejected entry does not stop those
    // after it.
    for (std::size_t i = 0; i < entries.size(); ++i)
        read_component(entries[i], where.element(i), node);
}

void SceneComponents::read_component(const SceneValue& entry, const SceneWhere& where, Node& node) {
    if (!entry.is_object()) {
        values_.wrong(where, "an object {\"type\": ...}", entry);
        return;
    }
    // The type is needed before anything else, because the class decides which other keys are
    // valid. It may stand anywhere in the entry, since it is looked up by key.
    const SceneValue* type = entry.find("type");
    if (!type || !type->is_string()) {
        values_.report().error(where, "needs \"type\": the component's class name");
        return;
    }
    const ClassInfo* info = classes_.find(type->as_string());
    if (!info) {
        values_.report().error(where, "there is no component class \"" +
                                          std::string(type->as_string()) + "\"");
        return;
    }
    // The component is attached before its fields are read, so it stays on the node even when some
    // of them are faulty.
    Component* component = node.attach(info->create(), *info);
    read_fields(entry, *info, *component, where.node_path);
}

void SceneComponents::read_fields(const SceneValue& entry, const ClassInfo& info,
                                  Component& component, std::string_view node_path) {
    for (const SceneMember& member : entry.members()) {
        const SceneWhere where{node_path, info.name, member.key};
        const FieldInfo* field = info.field(member.key);
        // The first use of a key sets the field and later ones are only reported: "speed": 1
        // followed by "speed": 2 leaves 1. This test comes first so that a repeated "type" is
        // reported as well.
        if (member.repeats_key)
            values_.report().error(where, "given more than once");
        else if (field)
            read_field(member.value, *field, component, where);
        else if (member.key != "type")
            values_.report().error(where, info.name + " has no field \"" + std::string(member.key) +
                                              "\"; " + field_hint(info, member.key));
    }
}

void SceneComponents::read_field(const SceneValue& value, const FieldInfo& field,
                                 Component& component, const SceneWhere& where) {
    void* address = field.address(component);
    // A field that is not a list passes kWholeField where a list item passes its index, so that a
    // noted reference can tell the two apart.
    if (!field.is_list) {
        read_value(value, field, component, address, SceneReferences::kWholeField, where);
        return;
    }
    if (!value.is_array()) {
        values_.wrong(where, "an array [...]", value);
        return;
    }
    const auto items = value.elements();
    // The list gets its full size before an element address is taken; growing it during the loop
    // could move the elements. An item that cannot be read still occupies its place, so in a list
    // of three with a bad second item the third goes to index 2. An empty array resizes the list
    // to 0.
    field.list_resize(address, items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        read_value(items[i], field, component, field.list_element(address, i), i, where.element(i));
}

void SceneComponents::read_value(const SceneValue& value, const FieldInfo& field,
                                 Component& component, void* slot, std::size_t element,
                                 const SceneWhere& where) {
    // There is no default case: a new FieldKind needs its own case here, or its values would be
    // skipped without a message.
    switch (field.kind) {
    case FieldKind::Bool:
        read_as<bool>(values_, value, slot, where);
        break;
    case FieldKind::Int:
        read_as<int>(values_, value, slot, where);
        break;
    case FieldKind::Float:
        read_as<float>(values_, value, slot, where);
        break;
    case FieldKind::String:
        read_as<std::string>(values_, value, slot, where);
        break;
    case FieldKind::Vec2:
        read_as<Vec2>(values_, value, slot, where);
        break;
    case FieldKind::Vec3:
        read_as<Vec3>(values_, value, slot, where);
        break;
    case FieldKind::Color:
        read_as<Color>(values_, value, slot, where);
        break;
    case FieldKind::NodeRef:
    case FieldKind::ComponentRef:
        read_reference(value, field, component, slot, element, where);
        break;
    }
}

void SceneComponents::read_reference(const SceneValue& value, const FieldInfo& field,
                                     Component& component, void* slot, std::size_t element,
                                     const SceneWhere& where) {
    // Null needs no lookup, so it is assigned at once. The two kinds use different assign
    // functions and must not be swapped.
    if (value.is_null()) {
        if (field.kind == FieldKind::NodeRef)
            field.assign_node(slot, nullptr);
        else
            field.assign(slot, nullptr);
        return;
    }
    if (!value.is_string()) {
        values_.wrong(where, "a path string or null", value);
        return;
    }
    const std::string_view path = value.as_string();
    // Tested on the path as written, because substitution removes the "{n}". In a repeat,
    // "../board" is the same path for each copy and passes the node's shown path along;
    // "../cell{n}" differs per number and passes an empty string, as does a path outside a repeat.
    const bool same_for_every_number =
        values_.number() && path.find("{n}") == std::string_view::npos;
    references_.add_field(component, field, element, values_.substitute(path),
                          same_for_every_number ? std::string(where.node_path) : std::string());
}

} // namespace engine
