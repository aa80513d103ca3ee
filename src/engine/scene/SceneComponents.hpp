/*
 * Declares the reader that SceneBuilder uses for a node's components. Its one public call, read,
 * works down through the private methods, from the list to a single value.
 */
#pragma once

#include "engine/scene/SceneReport.hpp"

#include <cstddef>
#include <string_view>

namespace engine {

class ClassRegistry;
class Component;
class Node;
class SceneReferences;
class SceneValue;
class SceneValueReader;
struct ClassInfo;
struct FieldInfo;

// Reads a node's "components": [{"type": "Class_name", "<designer field>": value, ...}].
// Components are attached without running hooks; references are noted for later.
class SceneComponents {
  public:
    SceneComponents(const ClassRegistry& classes, const SceneValueReader& values,
                    SceneReferences& references)
        : classes_(classes), values_(values), references_(references) {}

    // `node_path` names the node in problems.
    void read(const SceneValue& list, Node& node, std::string_view node_path);

  private:
    void read_component(const SceneValue& entry, const SceneWhere& where, Node& node);
    void read_fields(const SceneValue& entry, const ClassInfo& info, Component& component,
                     std::string_view node_path);
    void read_field(const SceneValue& value, const FieldInfo& field, Component& component,
                    const SceneWhere& where);
    // `slot` is the address to write to, either the field itself or one list element. `element` is
    // that element's index, or SceneReferences::kWholeField when the field is not a list;
    // read_reference passes it on with the path.
    void read_value(const SceneValue& value, const FieldInfo& field, Component& component,
                    void* slot, std::size_t element, const SceneWhere& where);
    void read_reference(const SceneValue& value, const FieldInfo& field, Component& component,
                        void* slot, std::size_t element, const SceneWhere& where);

    // These three are held by reference and not owned, so they must outlive this reader.
    const ClassRegistry& classes_;
    const SceneValueReader& values_;
    SceneReferences& references_;
};

} // namespace engine
