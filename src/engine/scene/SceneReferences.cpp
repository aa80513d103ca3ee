/*
 * Collects the paths that a scene file uses to point at nodes and components, and looks them up
 * once the tree is complete. While the tree is built, add_field and add_track_target only record;
 * resolve then walks each path, writes the found pointer into its field through FieldInfo, and
 * reports each path that fails. Track targets are checked but not stored as pointers. The recorded
 * components and nodes must stay alive until resolve, and names and children must not change while
 * it runs, since lookups are cached by node.
 */
#include "engine/scene/SceneReferences.hpp"

#include "engine/ClassRegistry.hpp"
#include "engine/Node.hpp"
#include "engine/scene/SceneReport.hpp"

namespace engine {

namespace {

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// With no registered class for the field's type, messages read "has no matching component".
std::string class_name_of(const FieldInfo& field, const ClassRegistry& classes) {
    const ClassInfo* info = classes.find(field.component_type);
    return info ? info->name : "matching";
}

// The address is worked out when the reference is filled, not when it is recorded, so a list may
// still grow and move its elements in between.
void* slot_of(Component& component, const FieldInfo& field, std::size_t element) {
    void* address = field.address(component);
    return element == SceneReferences::kWholeField ? address : field.list_element(address, element);
}

// Names only, as the animation player looks its targets up: no ".", "..", or empty step.
bool is_child_path(std::string_view path) {
    // Each round cuts out one name between slashes. "arm/hand" passes; "/arm", "arm//hand" and
    // "arm/" each yield an empty name and fail.
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view name = path.substr(start, slash - start);
        if (name.empty() || name == "." || name == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

// Compares the identity of the ClassInfo, so a component of a derived class does not count.
Component* first_of_class(const Node& node, const ClassInfo& info) {
    for (const auto& c : node.components())
        if (&c->class_info() == &info)
            return c.get();
    return nullptr;
}

} // namespace

void SceneReferences::add_field(Component& component, const FieldInfo& field, std::size_t element,
                                std::string path, std::string shown_path) {
    fields_.push_back({&component, &field, element, std::move(path), std::move(shown_path)});
}

void SceneReferences::add_track_target(Node& node, std::string path, std::string field_name) {
    tracks_.push_back({&node, std::move(path), std::move(field_name)});
}

void SceneReferences::resolve(Node& root, const ClassRegistry& classes, SceneReport& report) {
    for (const auto& ref : fields_) {
        // One failure does not stop the loop, so a single run reports all broken references.
        const std::string problem = fill(ref, root, classes);
        if (problem.empty())
            continue;
        const std::string node_path =
            ref.shown_path.empty() ? ref.component->node().path() : ref.shown_path;
        // An index of -1 marks a problem of the whole field rather than of one list element.
        const auto index =
            ref.element == kWholeField ? -1 : static_cast<std::ptrdiff_t>(ref.element);
        report.error({node_path, ref.component->class_info().name, ref.field->name, index},
                     problem);
    }
    for (const auto& track : tracks_) {
        std::string problem;
        if (!is_child_path(track.path))
            problem = quoted(track.path) + ": a track's target is a path of child names below "
                                           "the animated node";
        else
            walk_down(*track.node, track.path, track.path, problem);
        if (!problem.empty()) {
            const std::string node_path = track.node->path();
            report.error({node_path, {}, track.field_name}, problem);
        }
    }
}

std::string SceneReferences::fill(const FieldReference& ref, Node& root,
                                  const ClassRegistry& classes) {
    const bool to_component = ref.field->kind == FieldKind::ComponentRef;
    // The last '#' splits the path: "../Door#Lock" gives the node path "../Door" and the class
    // "Lock". Without one, substr below takes the whole path.
    const std::size_t hash = ref.path.rfind('#');
    if (!to_component && hash != std::string::npos)
        return quoted(ref.path) + ": a node reference names a node only; \"#Class\" picks a "
                                  "component";
    const std::string_view node_part = std::string_view(ref.path).substr(0, hash);
    // Also catches "#Lock", which names a class but no node. walk reads the first character, so an
    // empty path must not get there.
    if (node_part.empty())
        return "an empty path; write null for no reference";
    std::string problem;
    Node* node = walk(root, ref.component->node(), node_part, problem);
    if (!node)
        return problem;
    void* slot = slot_of(*ref.component, *ref.field, ref.element);
    if (!to_component) {
        ref.field->assign_node(slot, node);
        return {};
    }
    // Without a class name the field's own type decides which component of the node is taken.
    if (hash == std::string::npos) {
        Component* found = ref.field->find_on(*node);
        if (!found)
            return quoted(node->path()) + " has no " + class_name_of(*ref.field, classes) +
                   " component";
        ref.field->assign(slot, found);
        return {};
    }
    const std::string class_name = ref.path.substr(hash + 1);
    const ClassInfo* info = classes.find(class_name);
    if (!info)
        return "there is no component class " + quoted(class_name);
    Component* found = first_of_class(*node, *info);
    if (!found)
        return quoted(node->path()) + " has no " + class_name + " component";
    // The named class exists on the node but may not suit the field's type; assign refuses it
    // then.
    if (!ref.field->assign(slot, found))
        return class_name + " is not a " + class_name_of(*ref.field, classes) + " component";
    return {};
}

// "/" is the root itself and "/A/B" starts there. A path beginning with "." or ".." starts at the
// component's node. A plain "A/B" starts at the root as well, not at that node.
Node* SceneReferences::walk(Node& root, Node& from, std::string_view path, std::string& problem) {
    if (path.front() == '/')
        return path.size() == 1 ? &root : walk_down(root, path.substr(1), path, problem);
    const std::string_view first = path.substr(0, path.find('/'));
    Node& start = first == "." || first == ".." ? from : root;
    return walk_down(start, path, path, problem);
}

// Takes one name at a time: "A/B" steps to A, then to B from there. `whole` stays uncut for the
// messages. A failed step returns null, which ends the loop with `problem` set.
Node* SceneReferences::walk_down(Node& start, std::string_view path, std::string_view whole,
                                 std::string& problem) {
    Node* at = &start;
    while (at) {
        const std::size_t slash = path.find('/');
        at = step(*at, path.substr(0, slash), whole, problem);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return at;
}

Node* SceneReferences::step(Node& at, std::string_view name, std::string_view whole,
                            std::string& problem) {
    // Reached by "A//B", and by a trailing slash as in "A/".
    if (name.empty()) {
        problem = quoted(whole) + " has an empty name between slashes";
        return nullptr;
    }
    if (name == ".")
        return &at;
    if (name == "..") {
        if (!at.parent())
            problem = quoted(whole) + " goes above the scene root";
        return at.parent();
    }
    const ChildIndex& index = children_of(at);
    const auto it = index.find(name);
    if (it == index.end()) {
        problem = quoted(whole) + " finds nothing: " + quoted(at.path()) + " has no child " +
                  quoted(name);
        return nullptr;
    }
    // Names need not be unique among siblings, but a path through a shared name is refused rather
    // than taking the first.
    if (it->second.count > 1) {
        problem = quoted(whole) + " is ambiguous: " + quoted(at.path()) + " has " +
                  std::to_string(it->second.count) + " children named " + quoted(name);
        return nullptr;
    }
    return it->second.first;
}

// A node's children are indexed on the first lookup and reused, so many paths through one parent
// scan its children once. Each name keeps its first child and a count, which is how step notices
// duplicates.
const SceneReferences::ChildIndex& SceneReferences::children_of(const Node& node) {
    auto [it, inserted] = child_indexes_.try_emplace(&node);
    if (inserted) {
        for (const auto& child : node.children()) {
            NamedChild& entry = it->second[child->name()];
            if (!entry.first)
                entry.first = child.get();
            ++entry.count;
        }
    }
    return it->second;
}

} // namespace engine
