#pragma once

// A node of the scene tree. Nodes are owned by their parent (the root by the Game) and are
// created, cloned and destroyed through the Game so that the lifecycle hooks run.

#include "Collider.hpp"
#include "Component.hpp"
#include "Math.hpp"
#include "ObjectTable.hpp"
#include "RenderParts.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Game;

class Node {
  public:
    Node(Game& game, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // Nodes live in the small-block pool (SmallBlockPool.hpp), side by side.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    [[nodiscard]] Game& game() const { return *game_; }
    // This node's entry in the game's object table, for handles; valid from construction
    // until the node is freed.
    [[nodiscard]] ObjectId object_id() const { return id_; }
    [[nodiscard]] const ObjectTable& object_table() const;
    [[nodiscard]] const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    // "Canvas/inventory/Boxes": the names from the root down to this node.
    [[nodiscard]] std::string path() const;
    // "inventory/Boxes": the path below the root, as Game::find reads it back; empty for a root.
    [[nodiscard]] std::string path_below_root() const;

    // --- activity -------------------------------------------------------------------------
    [[nodiscard]] bool active_self() const { return active_self_; }
    [[nodiscard]] bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Runs on_activated / on_deactivated of every component whose node changes state, at once.
    void set_active(bool active);
    // Destroy was called on this node or an ancestor; it goes at the end of the frame.
    [[nodiscard]] bool is_destroying() const { return destroying_; }

    // --- hierarchy ------------------------------------------------------------------------
    [[nodiscard]] Node* parent() const { return parent_; }
    [[nodiscard]] std::size_t child_count() const { return children_.size(); }
    // Null when `index` is out of range.
    [[nodiscard]] Node* child(std::size_t index) const;
    // The first direct child with this name, or null.
    [[nodiscard]] Node* child(std::string_view name) const;
    [[nodiscard]] int sibling_index() const;
    // Clamped to the valid range. Asked for from a hook during a tree walk, it is queued until
    // the walk is over (see Game.hpp).
    void set_sibling_index(int index);
    // Moves this node under `new_parent` (last child). With keep_world the world position is
    // kept, else the local one. Refuses (returns false) to move a node below itself or the
    // root. Asked for from a hook during a tree walk, it is queued until the walk is over
    // (see Game.hpp) and returns true.
    bool set_parent(Node& new_parent, bool keep_world = false);
    // "a/b/c" below this node; empty path = this node; null when any step is missing.
    [[nodiscard]] Node* find(std::string_view path) const;
    // Depth-first search of the subtree (this node included) for a name / a tag.
    [[nodiscard]] Node* find_descendant(std::string_view name) const;
    [[nodiscard]] Node* find_with_tag(std::string_view tag) const;
    [[nodiscard]] bool is_descendant_of(const Node& ancestor) const; // true for itself
    [[nodiscard]] const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // Appends a detached node as the last child, for building trees before they join a game's
    // scene; no lifecycle hooks run (Game::set_root or instantiate run them).
    Node& add_child(std::unique_ptr<Node> child);

    // --- transform (local to the parent; rotation in degrees) ---------------------------
    [[nodiscard]] Vec3 local_position() const { return position_; }
    void set_local_position(Vec3 p);
    // Euler angles, each normalised to [0, 360).
    [[nodiscard]] Vec3 local_euler() const;
    void set_local_euler(Vec3 degrees);
    [[nodiscard]] Vec3 local_scale() const { return scale_; }
    void set_local_scale(Vec3 s);
    [[nodiscard]] Affine local_transform() const;
    [[nodiscard]] Affine local_to_world() const;
    [[nodiscard]] Vec3 world_position() const;
    // Under a parent with a singular transform (see Affine::inverse) the position stays.
    void set_world_position(Vec3 p);
    // The world point expressed in this node's own local space; none when the node's
    // transform is singular.
    [[nodiscard]] std::optional<Vec3> world_to_local(Vec3 p) const;

    // --- parts ----------------------------------------------------------------------------
    [[nodiscard]] Sprite* sprite() const { return sprite_.get(); }
    Sprite& add_sprite();
    [[nodiscard]] SpriteMask* sprite_mask() const { return mask_.get(); }
    SpriteMask& add_sprite_mask();
    [[nodiscard]] TextLabel* text() const { return text_.get(); }
    TextLabel& add_text();
    [[nodiscard]] UiImage* image() const { return image_.get(); }
    UiImage& add_image();
    [[nodiscard]] RawImage* raw_image() const { return raw_image_.get(); }
    RawImage& add_raw_image();
    [[nodiscard]] LineStrip* line() const { return line_.get(); }
    LineStrip& add_line();
    [[nodiscard]] ParticleEmitter* particles() const { return particles_.get(); }
    ParticleEmitter& add_particles();
    [[nodiscard]] AnimationPlayer* animation() const { return animation_.get(); }
    AnimationPlayer& add_animation();
    [[nodiscard]] AudioSource* audio() const { return audio_.get(); }
    AudioSource& add_audio();
    [[nodiscard]] BoxCollider* collider() const { return collider_.get(); }
    BoxCollider& add_collider();
    void remove_collider();

    // Plays the named clip of the animation player from its start; logs and returns false
    // when the node has no player or no such clip.
    bool play_animation(std::string_view clip);

    // --- components -----------------------------------------------------------------------
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const {
        return components_;
    }
    template <class T> [[nodiscard]] T* get_component() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    // The first component of T on this node or below it (depth-first), or null.
    template <class T> [[nodiscard]] T* get_component_in_children() const {
        if (auto* t = get_component<T>())
            return t;
        for (const auto& ch : children_)
            if (auto* t = ch->get_component_in_children<T>())
                return t;
        return nullptr;
    }
    // Adds a component of a registered class; on_created (and on_activated when the node is
    // active) run at once, start at the next frame's start pass. Null, with an error logged,
    // when T is not registered.
    template <class T> T* add_component() { return static_cast<T*>(add_component(typeid(T))); }
    Component* add_component(std::string_view class_name);
    // Calls the named operation now on the first component of this node whose class has one
    // by that name, so that lower layers reach a component they cannot name. Returns false,
    // with an error logged, when no component here has it.
    bool call(std::string_view operation, float argument = 0);
    // As call, but quiet: returns false, logging nothing, when no component here has the
    // operation, for callers that report its absence in their own words.
    bool try_call(std::string_view operation, float argument = 0);

  private:
    friend class Game;
    friend class NodeRef;
    friend struct CloneAccess;
    Component* add_component(const std::type_info& type);

  public:
    // Puts an already built component on this node without running hooks (scene building and
    // cloning run them once the tree is complete).
    Component* attach(std::unique_ptr<Component> c, const ClassInfo& info);

  private:
    void refresh_active(bool parent_active);
    void mark_destroying();

    // What a frame reads of every node comes first, in its first cache lines; names, children
    // and the drawing parts after.
    Game* game_;
    ObjectId id_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool destroying_ = false;
    Node* parent_ = nullptr;
    std::size_t tree_index_ = 0; // position in tree order at the game's last rebuild
    Vec3 position_;
    Vec3 euler_;
    Vec3 scale_{1, 1, 1};
    std::unique_ptr<BoxCollider> collider_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    std::string tag_;
    std::vector<std::unique_ptr<Node>> children_;
    std::unique_ptr<Sprite> sprite_;
    std::unique_ptr<SpriteMask> mask_;
    std::unique_ptr<TextLabel> text_;
    std::unique_ptr<UiImage> image_;
    std::unique_ptr<RawImage> raw_image_;
    std::unique_ptr<LineStrip> line_;
    std::unique_ptr<ParticleEmitter> particles_;
    std::unique_ptr<AnimationPlayer> animation_;
    std::unique_ptr<AudioSource> audio_;
};

} // namespace engine
