#pragma once

// One running game: the scene tree, its clock, delayed calls, tweens, input, colliders, log,
// random source, class-wide state and the platform services.
//
// Frame order (Game::step):
//   0. platform: the ad networks' on_frame, with the real (unscaled) seconds of the step,
//      so the work they hand to the game's thread and their notifications run here;
//   1. clock: time advances by dt × time scale (0 stands everything below still but input);
//   2. start pass: start() of every component that has not started, whose node is active
//      in the hierarchy and that existed when the frame began, in tree order;
//   3. input stage: queued input events in order; each pointer event is hit-tested and then
//      delivered (down / drag / up / click, enter / exit); keys update the polled state;
//   4. trigger stage: overlaps of colliders where either is a trigger are compared with the
//      last frame's; enter and exit hooks are delivered for the changes;
//   5. update pass: update() of every started component whose node is active, tree order;
//   6. delayed calls that are due, earliest first (scheduled during this stage: next frame);
//   7. web answers: the web requests are polled and the answers of finished ones run (a
//      request started here is answered at a later frame);
//   8. tweens advance (completion callbacks run here);
//   9. animation players advance (clip events call named operations here), particles age;
//  10. destroys: on_deactivated / on_destroyed, tweens and delayed calls dropped, nodes freed;
//  11. a scene set during the frame (set_root, load_scene_text) replaces the old one.
// Tree order is depth-first, parents before children, children in sibling order.
//
// Tree walks: while the engine walks the tree to run on_created, on_activated or
// on_deactivated, a hook's set_parent or set_sibling_index is queued (with an info line in the
// log) and applied in order once the outermost walk is over, so that the walk reaches every
// node that was in the tree when it began.
//
// Pointer routing: the node under the pointer is the topmost enabled collider containing the
// world point among nodes active in the hierarchy and not being destroyed. Topmost is what is
// drawn last (DrawOrder.hpp): the highest sorting order (a node without a sprite takes the
// order of the last sprite before it, as its other parts are drawn), then the smallest world
// z, then the latest in tree order.

#include "CallHandle.hpp"
#include "Collider.hpp"
#include "Component.hpp"
#include "Fwd.hpp"
#include "Handle.hpp"
#include "Input.hpp"
#include "Math.hpp"
#include "ObjectTable.hpp"
#include "PictureStore.hpp"
#include "Random.hpp"
#include "RenderParts.hpp"
#include "TriggerBroadPhase.hpp"
#include "Tween.hpp"
#include "platform/Services.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class FocusRing;

// A collider's axis-aligned bounds in world space; empty (min > max) when it takes no part.
class Game {
  public:
    Game(const ClassRegistry& classes, platform::Services services, std::uint32_t seed = 1);
    // The same, writing to the caller's log, which must outlive the game: a backend whose
    // services report into the log is made before the game.
    Game(const ClassRegistry& classes, platform::Services services, Log& log,
         std::uint32_t seed = 1);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- scene --------------------------------------------------------------------------
    // Null before a scene is set.
    [[nodiscard]] Node* root() const { return root_.get(); }
    // Replaces the scene: the old one is destroyed, then on_created and on_activated run over
    // the new tree. Outside a frame this happens at once; during a frame (from a hook) at the
    // end of it, after the destroys, so the frame finishes on the old scene. Set twice in one
    // frame, the later scene wins and the earlier one is dropped without hooks.
    void set_root(std::unique_ptr<Node> root);
    // A new node under `parent` (last child), active, with no parts.
    Node& create_node(std::string name, Node& parent);
    // A deep copy of `source` under `parent`: parts, colliders and components with their
    // designer fields; node and component references into the copied subtree point into
    // the copy. on_created then on_activated run on the copy. Null when parent is missing.
    Node* instantiate(const Node& source, Node& parent);
    // Marks the node and its subtree; they leave the tree at the end of the frame.
    void destroy(Node& node);
    // Path below the root ("Title/Play_Page"); null when not found or no scene.
    [[nodiscard]] Node* find(std::string_view path) const;
    [[nodiscard]] Node* find_with_tag(std::string_view tag) const;

    // --- frame --------------------------------------------------------------------------
    void step(float dt);
    [[nodiscard]] float time() const { return time_; }        // scaled seconds since start
    [[nodiscard]] float delta_time() const { return delta_; } // scaled, this frame
    [[nodiscard]] float unscaled_delta_time() const { return unscaled_delta_; }
    [[nodiscard]] float time_scale() const { return time_scale_; }
    void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }
    [[nodiscard]] std::uint64_t frame_count() const { return frame_count_; }

    // --- systems ------------------------------------------------------------------------
    [[nodiscard]] const ClassRegistry& classes() const { return classes_; }
    // Every node and component of this game, built or still detached, for handles.
    [[nodiscard]] ObjectTable& objects() { return objects_; }
    [[nodiscard]] const ObjectTable& objects() const { return objects_; }
    [[nodiscard]] TweenManager& tweens() { return tweens_; }
    [[nodiscard]] Input& input() { return input_; }
    [[nodiscard]] CanvasScaler& canvas() { return canvas_; }
    [[nodiscard]] Log& log() { return log_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] platform::Services& services() { return services_; }
    [[nodiscard]] platform::AppServices& app() { return *services_.app; }
    // The services' web requests; an offline set (every request a network error) when the
    // services came without one.
    [[nodiscard]] platform::WebRequests& web() { return *services_.web; }
    [[nodiscard]] PictureStore& pictures() { return pictures_; }
    [[nodiscard]] Cursor& cursor() { return cursor_; }
    [[nodiscard]] FocusRing& focus_ring() { return *focus_ring_; }
    void set_cursor(const std::string& picture, Vec2 hot_spot, int mode);
    [[nodiscard]] bool audio_paused() const { return audio_paused_; }
    void set_audio_paused(bool paused) { audio_paused_ = paused; }

    // The topmost collider's node at a world point (triggers included): the zero-length ray.
    [[nodiscard]] Node* raycast(Vec2 world_point);
    // Whether the node's enabled collider contains the world point.
    [[nodiscard]] static bool collider_contains(const Node& node, Vec2 world_point);

    // Class-wide state of type S, default-constructed at first use; lives as long as the game.
    template <class S> [[nodiscard]] S& shared() {
        auto& slot = shared_[typeid(S)];
        if (!slot)
            slot = std::shared_ptr<void>(new S(), [](void* p) { delete static_cast<S*>(p); });
        return *static_cast<S*>(slot.get());
    }

    // --- delayed calls (Component::invoke and friends forward here) ----------------------
    CallHandle schedule(Component& c, const OperationInfo& op, float delay, float interval);
    void cancel(Component& c, std::string_view operation);
    // Drops that one call; does nothing when it is no longer pending.
    void cancel(CallHandle call);
    [[nodiscard]] bool is_scheduled(const Component& c, std::string_view operation) const;
    [[nodiscard]] bool is_pending(CallHandle call) const;
    [[nodiscard]] std::size_t scheduled_count() const { return calls_.size(); }

    // For the tree's own bookkeeping: called by Node when its structure, components or
    // parts change.
    void mark_tree_changed() {
        tree_changed_ = true;
        ++changes_;
    }

  private:
    friend class Node;
    void mark_activity_changed() { ++changes_; }
    void find_runnable();
    friend class FocusRing; // walks the colliders the hit test knows
    // Counts a tree walk for as long as it lives; the outermost one applies the queued moves.
    class TreeWalk {
      public:
        explicit TreeWalk(Game& game) : game_(game) { ++game_.tree_walks_; }
        ~TreeWalk();
        TreeWalk(const TreeWalk&) = delete;
        TreeWalk& operator=(const TreeWalk&) = delete;

      private:
        Game& game_;
    };
    // A set_parent (parent set) or set_sibling_index (parent null) asked for during a walk.
    struct QueuedMove {
        Handle<Node> node;
        Handle<Node> parent;
        bool keep_world;
        int sibling_index;
    };

    struct DelayedCall {
        Component* component;
        const OperationInfo* operation;
        float due;
        float interval; // < 0: once
        std::uint64_t serial;
        std::uint64_t id; // what its CallHandle holds
    };
    struct Contact {
        Node* a;
        Node* b;
    };

    void ensure_web(); // an offline set of web requests when the services came without one
    void rebuild_order();
    void list_components();
    void run_start_pass();
    void run_input_stage();
    void handle_pointer(const Input::Event& e);
    void set_hovered(Node* node);
    // Ends the press held by `node` with on_pointer_cancel; does nothing for another node.
    void cancel_press(Node& node);
    void run_trigger_stage();
    void run_update_pass();
    void run_delayed_calls();
    void run_animations(float dt);
    void run_destroys();
    void forget(Node& node); // drops routing, contacts, tweens and calls of a dying subtree
    void replace_root(std::unique_ptr<Node> root);
    [[nodiscard]] bool walking_tree() const { return tree_walks_ > 0; }
    void queue_move(QueuedMove move, std::string_view what);
    void apply_queued_moves();
    void lifecycle_created(Node& subtree);
    void lifecycle_activated(Node& subtree);

    // First, so that it outlives every node and every handle the other members hold.
    ObjectTable objects_;
    const ClassRegistry& classes_;
    std::unique_ptr<Log> own_log_; // null when the log is the caller's
    Log& log_;
    platform::Services services_;
    PictureStore pictures_;
    Random random_;
    TweenManager tweens_;
    Input input_;
    CanvasScaler canvas_;
    Cursor cursor_;
    std::unique_ptr<FocusRing> focus_ring_; // holds a node, so made after the object table
    std::unique_ptr<Node> root_;
    std::unique_ptr<Node> pending_root_; // set during a frame, in place at its end
    bool root_pending_ = false;
    bool in_frame_ = false;
    int tree_walks_ = 0;
    std::vector<QueuedMove> queued_moves_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> shared_;

    float time_ = 0, delta_ = 0, unscaled_delta_ = 0, time_scale_ = 1;
    std::uint64_t frame_count_ = 0;
    bool audio_paused_ = false;

    bool tree_changed_ = true;
    std::vector<Node*> nodes_in_order_;
    std::vector<Node*> collider_nodes_;
    std::vector<Node*> animated_nodes_;
    // Rebuilt only at the start of a pass (list_components), so a pass walks it in place.
    std::vector<Component*> components_in_order_;
    bool components_listed_ = false;
    // Bumps with every change of the tree and of a node's activity. While it stands, what a
    // pass found runnable still is, and a pass over tens of thousands of components need not
    // visit every one's node, which is what it would mostly wait on.
    std::uint64_t changes_ = 1;
    std::uint64_t starts_done_at_ = 0; // every runnable component had started at this count
    std::uint64_t runnable_at_ = 0;    // runnable_ holds the runnable components at this count
    std::vector<Component*> runnable_; // in tree order
    std::vector<Node*> destroy_queue_;

    std::vector<DelayedCall> calls_;
    std::vector<DelayedCall> due_;
    std::uint64_t call_serial_ = 0;
    std::uint64_t call_ids_ = 0;

    Node* pressed_ = nullptr;
    Node* hovered_ = nullptr;
    std::vector<Contact> contacts_, contacts_next_;
    struct TriggerEvent {
        Contact contact;
        bool entered;
    };
    std::vector<TriggerEvent> trigger_events_;
    std::vector<ColliderBox> boxes_; // world boxes of collider_nodes_, this frame
    std::vector<std::uint8_t> box_is_trigger_;
    TriggerBroadPhase broad_phase_;
    std::vector<TriggerBroadPhase::Pair> trigger_pairs_;
};

} // namespace engine

template <class S> S& engine::Component::shared() const {
    return game().template shared<S>();
}
