#pragma once

#include <string_view>

namespace engine {

class Node;
class SceneObject;
class SceneReferences;
class SceneValueReader;
struct AnimationClip;
struct AnimationTrack;

// Reads the render parts, the collider and the animation player of a node: "sprite", "mask",
// "text", "image", "raw_image", "line", "particles", "animation", "audio", "collider".
class SceneParts {
  public:
    SceneParts(const SceneValueReader& values, SceneReferences& references)
        : values_(values), references_(references) {}

    // Takes the part keys of `node_object`. Runs after the node's components are attached:
    // animation events must name one of their operations.
    void read(SceneObject& node_object, Node& node);

  private:
    template <class Read>
    void read_part(SceneObject& node_object, std::string_view key, Read&& read);
    void read_animation(SceneObject& object, Node& node);
    void read_clip(SceneObject& object, AnimationClip& clip, Node& node);
    void read_events(SceneObject& clip_object, AnimationClip& clip, const Node& node);
    void read_track(SceneObject& object, AnimationTrack& track, Node& node);

    const SceneValueReader& values_;
    SceneReferences& references_;
};

} // namespace engine
