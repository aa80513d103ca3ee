/*
 * Turns the "components" array of a scene node into attached components with their fields filled
 * in. Each entry goes from class lookup through creation and attachment to its fields. Plain
 * values are converted straight into the component through untyped addresses, while reference
 * paths are only queued in references_ and get their targets in a later pass. A fault is reported
 * and reading goes on with the next entry, field or element, so one load can show a designer
 * several mistakes.
 */
#include "SceneComponents.hpp"

#include "ClassRegistry.hpp"
#include "Node.hpp"
#include "SceneJson.hpp"
#include "SceneReferences.hpp"
#include "SceneValueReader.hpp"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Ends the message about an unknown field with the valid names: for fields speed and target it
// gives "its fields: speed, target".
std::string field_list(const ClassInfo& info) {
    if (info.fields.empty())
        return "it has no designer fields";
    std::string list = "its fields: ";
    for (std::size_t i = 0; i < info.fields.size(); ++i)
        list += (i ? ", " : "") + info.fields[i].name;
    return list;
}

// The cast is unchecked, so T must be the very type stored behind the slot; read_value() picks it
// by the field's kind.
template <class T>
bool read_as(const SceneValueReader& values, const nlohmann::json& value, void* slot,
             const SceneWhere& where) {
    return values.read(value, where, *static_cast<T*>(slot));
}

} // namespace

void SceneComponents::read(const nlohmann::json& list, Node& node, std::string_view node_path) {
    const SceneWhere where{node_path, {}, "components"};
    if (!list.is_array()) {
        values_.report().error(where, "expected an array [...] of components, found " +
                                          describe_json(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        read_component(list[i], where.element(i), node);
}

void SceneComponents::read_component(const nlohmann::json& entry, const SceneWhere& where,
                                     Node& node) {
    if (!entry.is_object()) {
        values_.report().error(where,
                               "expected an object {\"type\": ...}, found " + describe_json(entry));
        return;
    }
    const auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) {
        values_.report().error(where, "needs \"type\": the component's class name");
        return;
    }
    const ClassInfo* info = classes_.find(type->get_ref<const std::string&>());
    if (!info) {
        values_.report().error(where,
                               "there is no component class \"" + type->get<std::string>() + "\"");
        return;
    }
    // The component joins the node before its fields are read, so a faulty field does not cost the
    // node the component.
    Component* component = node.attach(info->create(), *info);
    read_fields(entry, *info, *component, where.node_path);
}

void SceneComponents::read_fields(const nlohmann::json& entry, const ClassInfo& info,
                                  Component& component, std::string_view node_path) {
    // The parsed object holds one value per key, so repeats are known only from the parser's note.
    // The value that survived is still read below.
    for (const std::string& key : duplicate_keys(entry))
        values_.report().error({node_path, info.name, key}, "given more than once");
    for (const auto& [key, value] : entry.items()) {
        // Neither key is a field: "type" has already chosen the class and the note is the parser's
        // own. Without this skip both would be reported as unknown fields.
        if (key == "type" || is_duplicate_note(key))
            continue;
        const SceneWhere where{node_path, info.name, key};
        if (const FieldInfo* field = info.field(key))
            read_field(value, *field, component, where);
        else
            values_.report().error(where, info.name + " has no field \"" + key + "\"; " +
                                              field_list(info));
    }
}

void SceneComponents::read_field(const nlohmann::json& value, const FieldInfo& field,
                                 Component& component, const SceneWhere& where) {
    void* address = field.address(component);
    if (!field.is_list) {
        read_value(value, field, component, address, SceneReferences::kWholeField, where);
        return;
    }
    if (!value.is_array()) {
        values_.report().error(where, "expected an array [...], found " + describe_json(value));
        return;
    }
    // The list takes the array's length first, so each element has its place before it is written
    // or queued; an empty array gives an empty list.
    field.list_resize(address, value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        read_value(value[i], field, component, field.list_element(address, i), i, where.element(i));
}

// Converts one value, either a whole field or one list element. A kind added to FieldKind needs
// its own case here, as there is no default to catch it.
void SceneComponents::read_value(const nlohmann::json& value, const FieldInfo& field,
                                 Component& component, void* slot, std::size_t element,
                                 const SceneWhere& where) {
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

void SceneComponents::read_reference(const nlohmann::json& value, const FieldInfo& field,
                                     Component& component, void* slot, std::size_t element,
                                     const SceneWhere& where) {
    // Null needs no lookup, so the slot is cleared at once. A component slot goes through the
    // field's assign(), because this code serves pointers to different component classes.
    if (value.is_null()) {
        if (field.kind == FieldKind::NodeRef)
            *static_cast<Node**>(slot) = nullptr;
        else
            field.assign(slot, nullptr);
        return;
    }
    if (!value.is_string()) {
        values_.report().error(where,
                               "expected a path string or null, found " + describe_json(value));
        return;
    }
    // The target may not have been read yet, so only the path is kept, after substitution. The
    // element index goes along instead of the slot's address, which is worked out again when the
    // reference is resolved.
    references_.add_field(component, field, element,
                          values_.substitute(value.get_ref<const std::string&>()), where.field());
}

} // namespace engine
