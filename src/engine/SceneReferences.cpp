/*
 * Finds the nodes and components that scene paths name, once reading has queued those paths.
 * resolve() needs the finished tree: children_of() indexes a node's children on first use and does
 * not refresh the index, so children added or renamed later would be missed. A path is walked one
 * name at a time by step(); the step that fails describes the fault in `problem` and returns null,
 * and the caller reports it with the field's place. Field references end in a written slot, while
 * track targets are only checked.
 */
#include "SceneReferences.hpp"

#include "ClassRegistry.hpp"
#include "Node.hpp"
#include "SceneReport.hpp"

namespace engine {

namespace {

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Names the class a field accepts, for messages; a type the registry does not know reads as
// "matching".
std::string class_name_of(const FieldInfo& field, const ClassRegistry& classes) {
    const ClassInfo* info = classes.find(field.component_type);
    return info ? info->name : "matching";
}

// Works the address out at resolve time, so a list may move its storage between queueing and
// resolving.
void* slot_of(Component& component, const FieldInfo& field, std::size_t element) {
    void* address = field.address(component);
    return element == SceneReferences::kWholeField ? address : field.list_element(address, element);
}

// Compares the class record itself, so a component of another class derived from this one does not
// match. Of several matches the first wins.
Component* first_of_class(const Node& node, const ClassInfo& info) {
    for (const auto& c : node.components())
        if (&c->class_info() == &info)
            return c.get();
    return nullptr;
}

} // namespace

// Keeps pointers to the component and the field record, so both must stay in place until resolve()
// has run.
void SceneReferences::add_field(Component& component, const FieldInfo& field, std::size_t element,
                                std::string path, std::string field_name) {
    fields_.push_back({&component, &field, element, std::move(path), std::move(field_name)});
}

void SceneReferences::add_track_target(Node& node, std::string path, std::string field_name) {
    tracks_.push_back({&node, std::move(path), std::move(field_name)});
}

void SceneReferences::resolve(Node& root, const ClassRegistry& classes, SceneReport& report) {
    for (const auto& ref : fields_)
        resolve_field(ref, root, classes, report);
    // A track path starts at the animated node, not at the root, so a leading slash is refused as
    // an empty name. The node found is not stored.
    for (const auto& track : tracks_) {
        std::string problem;
        if (!walk_down(*track.node, track.path, track.path, problem)) {
            const std::string node_path = track.node->path();
            report.error({node_path, {}, track.field_name}, problem);
        }
    }
}

void SceneReferences::resolve_field(const FieldReference& ref, Node& root,
                                    const ClassRegistry& classes, SceneReport& report) {
    const std::string node_path = ref.component->node().path();
    const SceneWhere where{node_path, {}, ref.field_name};
    const bool to_component = ref.field->kind == FieldKind::ComponentRef;
    const std::size_t hash = ref.path.rfind('#');
    if (!to_component && hash != std::string::npos) {
        report.error(where, quoted(ref.path) + ": a node reference names a node only; " +
                                "\"#Class\" picks a component");
        return;
    }
    // Without a '#', hash is npos and the whole path is kept. "door/lock#Latch" gives "door/lock",
    // while "#Latch" leaves nothing and is refused; a component on the same node is written
    // ".#Latch".
    const std::string_view node_part = std::string_view(ref.path).substr(0, hash);
    if (node_part.empty()) {
        report.error(where, "an empty path; write null for no reference");
        return;
    }
    std::string problem;
    Node* node = walk(root, ref.component->node(), node_part, problem);
    if (!node) {
        report.error(where, problem);
        return;
    }
    void* slot = slot_of(*ref.component, *ref.field, ref.element);
    if (!to_component) {
        *static_cast<Node**>(slot) = node;
        return;
    }
    const std::string wanted = class_name_of(*ref.field, classes);
    if (hash == std::string::npos) {
        // With no class named, the field's own type picks the component on the node.
        Component* found = ref.field->find_on(*node);
        if (found)
            ref.field->assign(slot, found);
        else
            report.error(where, quoted(node->path()) + " has no " + wanted + " component");
        return;
    }
    const std::string class_name = ref.path.substr(hash + 1);
    const ClassInfo* info = classes.find(class_name);
    Component* found = info ? first_of_class(*node, *info) : nullptr;
    if (!info)
        report.error(where, "there is no component class " + quoted(class_name));
    else if (!found)
        report.error(where, quoted(node->path()) + " has no " + class_name + " component");
    else if (!ref.field->assign(slot, found))
        report.error(where, class_name + " is not a " + wanted + " component");
}

// The path must not be empty, as front() is read at once. "/" is the root itself; "/hud/score" and
// "hud/score" both start there, while "./score" and "../score" start at the node that holds the
// component.
Node* SceneReferences::walk(Node& root, Node& from, std::string_view path, std::string& problem) {
    if (path.front() == '/')
        return path.size() == 1 ? &root : walk_down(root, path.substr(1), path, problem);
    const std::string_view first = path.substr(0, path.find('/'));
    Node& start = first == "." || first == ".." ? from : root;
    return walk_down(start, path, path, problem);
}

// Takes one name off the front per round, while `whole` keeps the full path for messages. For
// "hud/score" it steps to hud, then to score; "hud/" fails on the empty name after the slash.
Node* SceneReferences::walk_down(Node& start, std::string_view path, std::string_view whole,
                                 std::string& problem) {
    Node* at = &start;
    while (at) {
        const std::size_t slash = path.find('/');
        at = step(*at, path.substr(0, slash), whole, problem);
        // The last name must leave the loop here: npos + 1 wraps to 0, so remove_prefix() would
        // remove nothing and the same name would be stepped again.
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return at;
}

Node* SceneReferences::step(Node& at, std::string_view name, std::string_view whole,
                            std::string& problem) {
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
    // Siblings may share a name, and picking one would hide the designer's mistake, so the path is
    // refused.
    if (it->second.count > 1) {
        problem = quoted(whole) + " is ambiguous: " + quoted(at.path()) + " has " +
                  std::to_string(it->second.count) + " children named " + quoted(name);
        return nullptr;
    }
    return it->second.first;
}

// Builds a node's index once and reuses it, so many paths through the same parent do not scan its
// children again.
const SceneReferences::ChildIndex& SceneReferences::children_of(const Node& node) {
    auto [it, inserted] = child_indexes_.try_emplace(&node);
    if (inserted) {
        for (const auto& child : node.children()) {
            NamedChild& entry = it->second[child->name()];
            // Keeps the first child of a name and counts the others: children a, b, a give a count
            // of 2 for a, which step() rejects as ambiguous.
            if (!entry.first)
                entry.first = child.get();
            ++entry.count;
        }
    }
    return it->second;
}

} // namespace engine
