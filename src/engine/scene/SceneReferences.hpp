#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class ClassRegistry;
class Component;
class Node;
class SceneReport;
struct FieldInfo;

// The node and component references of a scene being built. They are noted while the tree
// is read and filled in once it is complete, so a reference may name a node that comes later
// in the file.
//
// Paths start at the scene root ("zoom_container/zoom3"; "/" alone is the root itself), or at
// the referring node when they begin with "." or ".." ("./panel", "../door2"). A component
// reference takes the first component of the field's class on the node found, or the first
// of a named class with "path#Class_name".
class SceneReferences {
  public:
    static constexpr std::size_t kWholeField = static_cast<std::size_t>(-1);

    // A reference field of `component`, or one element of a list field. `shown_path` names
    // the node in problems when set: a repeat's template, whose nodes all fare alike when
    // the path holds no number.
    void add_field(Component& component, const FieldInfo& field, std::size_t element,
                   std::string path, std::string shown_path = {});
    // An animation track's target: a child path below the animated node.
    void add_track_target(Node& node, std::string path, std::string field_name);

    // Fills every noted reference and reports each that finds nothing or is ambiguous.
    void resolve(Node& root, const ClassRegistry& classes, SceneReport& report);

  private:
    struct FieldReference {
        Component* component;
        const FieldInfo* field;
        std::size_t element;
        std::string path;
        std::string shown_path;
    };
    struct TrackTarget {
        Node* node;
        std::string path;
        std::string field_name;
    };
    struct NamedChild {
        Node* first = nullptr;
        int count = 0;
    };
    using ChildIndex = std::unordered_map<std::string_view, NamedChild>;

    // Fills the reference; the problem when it cannot, else empty.
    std::string fill(const FieldReference& ref, Node& root, const ClassRegistry& classes);
    // The node at `path`, or null with `problem` set.
    Node* walk(Node& root, Node& from, std::string_view path, std::string& problem);
    Node* walk_down(Node& start, std::string_view path, std::string_view whole,
                    std::string& problem);
    Node* step(Node& at, std::string_view name, std::string_view whole, std::string& problem);
    const ChildIndex& children_of(const Node& node);

    std::vector<FieldReference> fields_;
    std::vector<TrackTarget> tracks_;
    std::unordered_map<const Node*, ChildIndex> child_indexes_;
};

} // namespace engine
