#pragma once

// The base of every behaviour. A component lives on one node and is owned by it.
//
// Hooks, and exactly when the engine calls them:
//   on_created      once, when the component exists on its node: after a whole scene file is
//                   built and its references resolved, after a clone is complete, or at once
//                   for add_component. Called whether or not the node is active.
//   on_activated    each time the node becomes active in the hierarchy (also right after
//                   on_created when it already is). Runs synchronously inside set_active, in
//                   tree order, parents first.
//   start           once, in the start pass at the beginning of the first frame in which the
//                   node is active and the component existed when the frame began. Start
//                   passes run in tree order, parents before children; a component activated
//                   during the pass by an earlier start still starts in the same pass.
//   update          every frame after start, while the node is active in the hierarchy.
//   on_deactivated  each time the node stops being active in the hierarchy, and before
//                   on_destroyed when it was active.
//   on_destroyed    once, at the end of the frame in which the node (or this component's
//                   node's ancestor) was destroyed. Tweens and delayed calls of the node and
//                   of its components are dropped then.
//
// Pointer hooks (nodes with an enabled collider, active in the hierarchy, not destroyed):
//   on_pointer_down   the press began over this node (it was the topmost collider).
//   on_pointer_drag   the pointer moved while held, after a press that began on this node.
//   on_pointer_up     the press that began on this node ended, wherever the pointer is.
//   on_pointer_click  after on_pointer_up, when the release is over the node pressed.
//   on_pointer_cancel the press that began on this node ends without on_pointer_up, because
//                     the node can no longer take it: it stopped being active in the
//                     hierarchy (called right after its on_deactivated hooks, inside the same
//                     walk), or it is being destroyed (called in place of on_pointer_up when
//                     the release comes first, else in the frame's destroys between
//                     on_deactivated and on_destroyed). Exactly one of on_pointer_up and
//                     on_pointer_cancel ends each press; nothing of that press (drag,
//                     release, click) reaches the node after a cancel.
//   on_pointer_enter / on_pointer_exit
//                     the topmost collider under the pointer changed, held or not.
// Trigger hooks: on_trigger_enter / on_trigger_exit once per crossing of this node's collider
// with another's, when either is a trigger; never for a destroyed node.
//
// The full frame order is written down in Game.hpp.

#include "engine/CallHandle.hpp"
#include "engine/NodeRef.hpp"
#include "engine/ObjectTable.hpp"
#include "engine/scene/SceneProblem.hpp"

#include <cstddef>
#include <new>
#include <string_view>
#include <vector>

namespace engine {

class Game;
class Log;
class Node;
struct ClassInfo;

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;
    // Components live in the small-block pool (SmallBlockPool.hpp), side by side; a class of
    // extended alignment gets its memory from the global operator new instead.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void operator delete(void* block, std::size_t size, std::align_val_t alignment) noexcept;

    [[nodiscard]] NodeRef node() const { return *node_; }
    [[nodiscard]] Game& game() const;
    [[nodiscard]] Log& log() const;
    [[nodiscard]] const ClassInfo& class_info() const { return *info_; }
    [[nodiscard]] bool has_started() const { return started_; }
    // The entry in the game's object table, for handles: set when the component is put on its
    // node, gone when the node frees it. object_table() needs the component to be on a node.
    [[nodiscard]] ObjectId object_id() const { return id_; }
    [[nodiscard]] const ObjectTable& object_table() const;

    virtual void on_created() {}
    virtual void on_activated() {}
    virtual void start() {}
    virtual void update() {}
    virtual void on_deactivated() {}
    virtual void on_destroyed() {}

    virtual void on_pointer_down() {}
    virtual void on_pointer_drag() {}
    virtual void on_pointer_up() {}
    virtual void on_pointer_click() {}
    virtual void on_pointer_cancel() {}
    virtual void on_pointer_enter() {}
    virtual void on_pointer_exit() {}
    virtual void on_trigger_enter(Node& /*other*/) {}
    virtual void on_trigger_exit(Node& /*other*/) {}

    // True while the press on this node carries it along with the pointer (an item dragged
    // from the bar). The focus ring then holds such a press until the next Enter or Space
    // drops it on the place focused by then. The default carries nothing.
    [[nodiscard]] virtual bool carried_by_press() const { return false; }
    // True while the press on this node draws a stroke through other nodes (the path of a
    // connect-the-dots lock). The focus ring then holds such a press, moves it onto each
    // place Enter or Space is pressed on, and lets go where the stroke already stands. The
    // default draws none.
    [[nodiscard]] virtual bool strokes_by_press() const { return false; }

    // Problems of the designer data that the scene linter reports (node path, field,
    // message; the linter fills in the file). Called on a built scene in which no hook has
    // run. The default finds none.
    [[nodiscard]] virtual std::vector<SceneProblem> lint_problems() const { return {}; }

    // Calls the named operation of this component now. Returns false (and logs an error)
    // when the class has no such operation.
    bool call(std::string_view operation, float argument = 0);
    // Calls `operation` once after `delay` seconds of scaled time. An unknown name is logged
    // and dropped. Delayed calls keep running while the node is inactive; destroying the
    // node drops them.
    // The handle is empty when the name is unknown.
    CallHandle invoke(std::string_view operation, float delay);
    // Calls `operation` after `delay`, then every `interval` seconds until cancelled.
    CallHandle invoke_repeating(std::string_view operation, float delay, float interval);
    // Drops the pending delayed calls of `operation` (all of them when empty).
    void cancel_invoke(std::string_view operation = {});
    [[nodiscard]] bool is_invoking(std::string_view operation) const;

    // Class-wide state of type S in the running game, default-constructed on first use.
    // Defined in Game.hpp.
    template <class S> [[nodiscard]] S& shared() const;

  private:
    friend class Game;
    friend class Node;
    Node* node_ = nullptr;
    const ClassInfo* info_ = nullptr;
    ObjectId id_;
    bool started_ = false;
};

} // namespace engine
