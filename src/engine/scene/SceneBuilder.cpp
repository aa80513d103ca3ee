/*
 * Turns the parsed value of a scene file into a tree of nodes by recursion. build starts at the
 * root; build_node makes one node, reads its keys and hands its children to read_children, which
 * calls build_node again or expands a repeat. The number of the running repeat is kept in the
 * shared SceneValueReader, so names and values read below a repeat see it. Two limits bound the
 * recursion: node_count_, shared by the whole tree, and the depth passed down in Parent.
 */
#include "engine/scene/SceneBuilder.hpp"

#include "engine/Game.hpp"
#include "engine/Node.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/SceneValue.hpp"
#include "engine/scene/SceneValueReader.hpp"

#include <unordered_map>

namespace engine {

namespace {

// An empty parent adds no slash: "" and "Canvas" give "Canvas", while "Canvas" and "board" give
// "Canvas/board".
std::string join_path(std::string_view parent, std::string_view name) {
    std::string path(parent);
    if (!path.empty())
        path += '/';
    return path += name;
}

// Why `name` cannot name a node (paths are built from names), or empty when it can.
std::string name_problem(std::string_view name) {
    if (name.empty())
        return "a node name cannot be empty";
    if (name == "." || name == "..")
        return "\"" + std::string(name) + "\" is a path step and cannot name a node";
    if (name.find_first_of("/#") != std::string_view::npos)
        return "\"" + std::string(name) + "\": a node name cannot hold '/' or '#', which paths use";
    return {};
}

// `from` and `to` are both included, so 1 to 12 means twelve nodes, and equal values mean one.
struct RepeatSpec {
    std::string name;
    int from = 0;
    int to = 0;
    int columns = 0; // 0: one row
    Vec2 step;
};

// The name pattern keeps its "{n}": it is filled per node, with this repeat's number.
bool read_repeat_name(SceneObject& plan, const SceneValueReader& values, std::string& out) {
    const SceneValue* name = plan.take("name");
    std::string problem = "missing; it names the nodes, with {n} for the number";
    if (name && !name->is_string())
        problem = "expected a string, found " + name->describe();
    else if (name)
        problem = name_problem(name->as_string());
    // When the repeat is not an object at all, a missing name gets no message of its own;
    // returning false is enough to stop the repeat.
    if (!problem.empty()) {
        if (plan.is_object())
            values.report().error(plan.where("name"), problem);
        return false;
    }
    out = std::string(name->as_string());
    return true;
}

bool read_repeat_spec(SceneObject& plan, const SceneValueReader& values, RepeatSpec& out) {
    // The results are kept in variables instead of being chained with &&, which would stop at the
    // first failure and hide faults in the later keys.
    const bool named = read_repeat_name(plan, values, out.name);
    const bool from = plan.read_required("from", out.from, "the first number");
    const bool to = plan.read_required("to", out.to, "the last number");
    plan.read("columns", out.columns);
    plan.read("step", out.step);
    bool ok = named && from && to;
    // The range is compared only when both ends were read; otherwise a default 0 could draw a
    // second, misleading message.
    if (from && to && out.to < out.from) {
        values.report().error(plan.where("to"), "is below \"from\"; nothing would be made");
        ok = false;
    }
    if (out.columns < 0) {
        values.report().error(plan.where("columns"), "cannot be negative");
        ok = false;
    }
    plan.report_unknown_keys();
    return ok && plan.is_object();
}

// The offset of item `i` of a repeat: along the row, then down the columns.
Vec3 repeat_offset(const RepeatSpec& plan, int i) {
    // With 3 columns and a step of (10, 20), item 5 lands in column 2 of row 1, an offset of (20,
    // 20, 0). With columns 0 it stays in the single row, at (50, 0, 0). The test for 0 also keeps
    // the division from dividing by zero.
    const int col = plan.columns > 0 ? i % plan.columns : i;
    const int row = plan.columns > 0 ? i / plan.columns : 0;
    return {static_cast<float>(col) * plan.step.x, static_cast<float>(row) * plan.step.y, 0};
}

} // namespace

// node_count_ is not reset by build, so the node limit holds per builder, not per call.
SceneBuilder::SceneBuilder(Game& game, SceneValueReader& values, SceneReferences& references)
    : game_(game), values_(values), components_(game.classes(), values, references),
      parts_(values, references) {}

std::unique_ptr<Node> SceneBuilder::build(const SceneValue& root) {
    if (!root.is_object()) {
        values_.report().file_error("a scene file holds one JSON object, the root node; found " +
                                    root.describe());
        return nullptr;
    }
    // The empty Parent makes the root's path its bare name and gives the root depth 1.
    return build_node(root, Parent{}, nullptr, "(root)");
}

std::unique_ptr<Node> SceneBuilder::build_node(const SceneValue& value, const Parent& parent,
                                               const std::string* repeat_name,
                                               std::string_view placeholder) {
    if (!value.is_object()) {
        values_.report().error({parent.shown_path, {}, placeholder},
                               "expected a node {\"name\": ...}, found " + value.describe());
        return nullptr;
    }
    // Counting comes before the Node is made, so nothing is allocated for a node beyond the limit.
    if (!count_node())
        return nullptr;
    auto [name, shown_name] = name_of(value, parent, repeat_name, placeholder);
    const std::string shown_path = join_path(parent.shown_path, shown_name);
    auto node = std::make_unique<Node>(game_, std::move(name));
    SceneObject object(values_, value, {shown_path, {}, {}});
    // name_of has already read the name through `value`; taking it here marks the key as used
    // before report_unknown_keys runs. "children" is taken before that call for the same reason.
    object.take("name");
    read_node_keys(object, *node, shown_path);
    const SceneValue* children = object.take("children");
    object.report_unknown_keys();
    // `self` holds only a view of shown_path, which stays alive in this call while the children
    // are built.
    const Parent self{shown_path, parent.depth + 1};
    // The root has depth 1, so a node at depth 100 is still built but may not have a "children"
    // key, not even an empty array.
    if (children && self.depth >= kMaxDepth)
        values_.report().error(object.where("children"), "nodes nest more than " +
                                                             std::to_string(kMaxDepth) +
                                                             " deep; the file is refused");
    else if (children)
        read_children(*children, *node, self);
    return node;
}

bool SceneBuilder::count_node() {
    // Comparing with == reports the excess once: node 100001 writes the message, and later ones
    // just get false.
    if (++node_count_ == kMaxNodes + 1)
        values_.report().file_error("the scene has more than " + std::to_string(kMaxNodes) +
                                    " nodes; check the repeats' \"from\" and \"to\"");
    return node_count_ <= kMaxNodes;
}

std::pair<std::string, std::string> SceneBuilder::name_of(const SceneValue& value,
                                                          const Parent& parent,
                                                          const std::string* repeat_name,
                                                          std::string_view placeholder) {
    const SceneValue* given = value.find("name");
    // Inside a repeat the pattern was already checked by read_repeat_name. A "name" in the
    // template is reported, but the node is still built under the pattern's name.
    if (repeat_name) {
        if (given)
            values_.report().error({join_path(parent.shown_path, *repeat_name), {}, "name"},
                                   "a repeated node takes its name from repeat.name");
        return {values_.substitute(*repeat_name), *repeat_name};
    }
    std::string problem = "missing; every node has a name";
    if (given && given->is_string()) {
        // The name is checked after substitution, because the filled text is what paths will use.
        // The raw text is returned beside it for messages.
        std::string name = values_.substitute(given->as_string());
        problem = name_problem(name);
        if (problem.empty())
            return {std::move(name), std::string(given->as_string())};
    } else if (given) {
        problem = "expected a string, found " + given->describe();
    }
    values_.report().error({join_path(parent.shown_path, placeholder), {}, "name"}, problem);
    // The placeholder serves as both names, so the node is still built and faults further down can
    // still be found.
    return {std::string(placeholder), std::string(placeholder)};
}

// A setter runs only when its key was read successfully; otherwise the node keeps the value it was
// created with.
void SceneBuilder::read_node_keys(SceneObject& object, Node& node, std::string_view shown_path) {
    bool active = true;
    if (object.read("active", active))
        node.set_active(active);
    std::string tag;
    if (object.read("tag", tag))
        node.set_tag(std::move(tag));
    Vec3 position;
    if (object.read("position", position))
        node.set_local_position(position);
    read_rotation(object, node);
    read_scale(object, node);
    // Components first: animation events are checked against their operations.
    if (const SceneValue* list = object.take("components"))
        components_.read(*list, node, shown_path);
    parts_.read(object, node);
}

void SceneBuilder::read_rotation(SceneObject& object, Node& node) {
    const SceneValue* v = object.take("rotation");
    if (!v)
        return;
    const SceneWhere where = object.where("rotation");
    Vec3 euler;
    // A plain number turns about z: 90 sets euler.z alone. An array must have three elements, so
    // [0, 90] ends in the message below.
    if (v->is_number()) {
        if (values_.read(*v, where, euler.z))
            node.set_local_euler(euler);
    } else if (v->elements().size() == 3) {
        if (values_.read(*v, where, euler))
            node.set_local_euler(euler);
    } else {
        values_.report().error(where,
                               "expected degrees about z, or [x, y, z], found " + v->describe());
    }
}

void SceneBuilder::read_scale(SceneObject& object, Node& node) {
    const SceneValue* v = object.take("scale");
    if (!v)
        return;
    const SceneWhere where = object.where("scale");
    float uniform = 1;
    Vec3 scale;
    // A single number scales x and y but leaves z at 1: 2 becomes (2, 2, 1).
    if (v->is_number()) {
        if (values_.read(*v, where, uniform))
            node.set_local_scale({uniform, uniform, 1});
    } else if (values_.read_numbers(*v, where, scale, 1, "a number, [x, y] or [x, y, z]")) {
        node.set_local_scale(scale);
    }
}

void SceneBuilder::read_children(const SceneValue& children, Node& node, const Parent& self) {
    if (!children.is_array()) {
        values_.report().error({self.shown_path, {}, "children"},
                               "expected an array [...] of nodes, found " + children.describe());
        return;
    }
    const auto entries = children.elements();
    // Entries are handled in file order and repeats expand in place, so siblings keep the order of
    // the file. An entry that yields no node is skipped and the rest go on.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SceneValue& entry = entries[i];
        const std::string placeholder = "children[" + std::to_string(i) + "]";
        if (entry.find("repeat"))
            expand_repeat(entry, node, self, placeholder);
        else if (auto child = build_node(entry, self, nullptr, placeholder))
            node.add_child(std::move(child));
    }
    // Runs last because repeats may add names that clash with those of other entries.
    warn_shared_names(node, self.shown_path);
}

// Requires that `entry` has a "repeat" key, as read_children has checked: spec_value is
// dereferenced without a test.
void SceneBuilder::expand_repeat(const SceneValue& entry, Node& parent_node, const Parent& parent,
                                 std::string_view placeholder) {
    SceneObject object(values_, entry, {parent.shown_path, {}, placeholder});
    const SceneValue* spec_value = object.take("repeat");
    const SceneValue* node_template = object.take("node");
    SceneObject spec_object(values_, *spec_value, object.where("repeat"));
    RepeatSpec plan;
    const bool spec_ok = read_repeat_spec(spec_object, values_, plan);
    if (!node_template)
        values_.report().error(object.where("node"), "missing; the template of the nodes");
    object.report_unknown_keys();
    // The return waits until the repeat, the template and the unknown keys have been looked at, so
    // their faults are reported together.
    if (!spec_ok || !node_template)
        return;
    // A template may contain another repeat. Saving the number and restoring it after the loop
    // lets the rest of the outer template see its own number again.
    const std::optional<int> outer = values_.number();
    // Computed in long long because the span of two ints may not fit an int: from -2147483648 to
    // 2147483647 is 4294967296 items.
    const long long count = static_cast<long long>(plan.to) - plan.from + 1;
    // The second condition ends the loop once the node limit is passed, instead of running through
    // the remaining numbers.
    for (long long i = 0; i < count && node_count_ <= kMaxNodes; ++i) {
        values_.set_number(static_cast<int>(plan.from + i));
        if (auto child = build_node(*node_template, parent, &plan.name, placeholder)) {
            // The offset is added to the template's own position and depends on the index, not on
            // the number. With from 5, the node numbered 5 has index 0 and stays at the template's
            // position.
            child->set_local_position(child->local_position() +
                                      repeat_offset(plan, static_cast<int>(i)));
            parent_node.add_child(std::move(child));
        }
    }
    values_.set_number(outer);
}

void SceneBuilder::warn_shared_names(const Node& node, std::string_view shown_path) {
    if (node.child_count() < 2)
        return;
    std::unordered_map<std::string_view, int> counts;
    for (const auto& child : node.children())
        ++counts[child->name()];
    // Going through the children again, not the map, gives warnings in child order. Zeroing the
    // count limits them to one per name: for a, b, a the first a warns of 2 children and the
    // second finds 0.
    for (const auto& child : node.children()) {
        int& count = counts[child->name()];
        if (count > 1)
            values_.report().warning({shown_path, {}, "children"},
                                     std::to_string(count) + " children are named \"" +
                                         child->name() +
                                         "\"; a path through that name is ambiguous");
        count = 0;
    }
}

} // namespace engine
