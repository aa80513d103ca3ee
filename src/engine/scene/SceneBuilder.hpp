#pragma once

#include "engine/scene/SceneComponents.hpp"
#include "engine/scene/SceneParts.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Game;
class Node;
class SceneObject;
class SceneReferences;
class SceneValue;
class SceneValueReader;

// Builds the detached node tree of a scene file: names, activity, tags, transforms, parts,
// components and children, with repeats expanded. No lifecycle hook runs; faults go to the
// report and the build goes on, so that one pass finds them all.
class SceneBuilder {
  public:
    // Bounds that keep a mistyped repeat or a runaway file from exhausting memory or stack.
    static constexpr std::size_t kMaxNodes = 100000;
    static constexpr int kMaxDepth = 100;

    SceneBuilder(Game& game, SceneValueReader& values, SceneReferences& references);

    // Null when the file's top value is not a node object.
    std::unique_ptr<Node> build(const SceneValue& root);

  private:
    // A node's parent as problems name it: "Canvas/board"; inside a repeat the names keep
    // their "{n}", so that a fault of the template is reported once.
    struct Parent {
        std::string_view shown_path;
        int depth = 0;
    };

    // `repeat_name` is the name pattern when the node comes from a repeat, else null;
    // `placeholder` ("children[2]") names the node in problems when it has no usable name.
    std::unique_ptr<Node> build_node(const SceneValue& value, const Parent& parent,
                                     const std::string* repeat_name, std::string_view placeholder);
    // The node's name, and the name problems show: as written, with its "{n}". A missing or
    // unusable name is reported and the placeholder stands in.
    std::pair<std::string, std::string> name_of(const SceneValue& value, const Parent& parent,
                                                const std::string* repeat_name,
                                                std::string_view placeholder);
    void read_node_keys(SceneObject& object, Node& node, std::string_view shown_path);
    void read_rotation(SceneObject& object, Node& node);
    void read_scale(SceneObject& object, Node& node);
    void read_children(const SceneValue& children, Node& node, const Parent& self);
    void expand_repeat(const SceneValue& entry, Node& parent_node, const Parent& parent,
                       std::string_view placeholder);
    void warn_shared_names(const Node& node, std::string_view shown_path);
    bool count_node();

    Game& game_;
    SceneValueReader& values_;
    SceneComponents components_;
    SceneParts parts_;
    std::size_t node_count_ = 0;
};

} // namespace engine
