#pragma once

// Plays the game from the keyboard. Tab (Shift+Tab backwards) and the arrow keys move a ring
// over what a tap could reach now, in reading order: top to bottom, and left to right along
// a row (centres a few units apart in height share one). Enter or Space taps the ringed node:
// a pointer press at its tap point (tap_point) in the frame the key goes down, after that
// frame's other input, and the release in the next frame, through the same routing as a real
// pointer's, so every rule that holds back a tap holds back this one.
//
// A node that a press carries along (Component::carried_by_press: an item of the bar) is
// picked up by Enter instead: the press is held while Tab moves the ring, and the next Enter
// drags it onto the ringed node and releases it there, as a drag by the pointer would; Enter
// with the carried node itself ringed puts it back.
//
// A press that draws a stroke (Component::strokes_by_press: the path of a connect-the-dots
// lock) is held the same way, but each Enter moves it on to the ringed node, which the
// stroke enters as a dragged pointer's would, and Enter where the stroke stands (or with
// nothing shown ringed) lets go there.
//
// While H is held, every place a tap could reach is outlined. A hint outlines the places it
// points out for a few seconds.
//
// The arrows are left alone in a frame after a component claimed them (Input::
// claim_arrow_keys), so a puzzle steered by them keeps them.

#include "Handle.hpp"
#include "Input.hpp"
#include "Math.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Game;
class Node;

class FocusRing {
  public:
    explicit FocusRing(Game& game);
    ~FocusRing();
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    // Reads this frame's keys and plays the pointer events they ask for; the game's input
    // stage calls it once the frame's queued events are applied.
    void update();
    // Fits the ring around the focused node as it now stands, or hides it when that node
    // cannot be tapped now, and the reveal's outlines around what can be while H is held;
    // the game calls it at the end of every frame.
    void place();

    // What a tap could reach now, in reading order (of their colliders' centres): the shown
    // nodes with an enabled collider that has a tap point.
    [[nodiscard]] std::vector<Node*> tappable() const;
    // Where a tap reaches the node now, in world units, and where Enter taps it: its
    // collider's centre when that lies on the screen and the node is topmost there, else the
    // point nearest the centre, of a grid over the collider, that is (a node partly covered
    // or partly off the screen). None when a tap could not reach it.
    [[nodiscard]] std::optional<Vec2> tap_point(Node& node) const;
    // Null until a key moves the ring, and once the node is freed.
    [[nodiscard]] Node* focused() const { return focused_.get(); }
    // Whether a press picked up by Enter is held, waiting to be dropped or led on.
    [[nodiscard]] bool carrying() const { return carrying_.has_value(); }
    // A node outside the scene whose line strip (in world units) outlines the focused node;
    // the strip is disabled while nothing tappable is focused. Drawn above everything.
    [[nodiscard]] const Node& ring() const { return *ring_; }
    // Nodes outside the scene whose line strips outline every tappable node while H is held;
    // those not in use have their strip disabled. Drawn above everything but the ring.
    [[nodiscard]] const std::vector<std::unique_ptr<Node>>& reveal() const { return reveal_; }

    // Outlines the nodes for `seconds` of game time, in place of any pointed out before. Each
    // is drawn around its collider while it is shown, whether a tap could reach it or not.
    void point_out(const std::vector<Node*>& nodes, float seconds);
    // The nodes pointed out whose time is not up, without those freed since.
    [[nodiscard]] std::vector<Node*> pointed_out() const;
    // Nodes outside the scene whose line strips outline what is pointed out; those not in
    // use have their strip disabled. Drawn above everything but the ring.
    [[nodiscard]] const std::vector<std::unique_ptr<Node>>& hint() const { return hint_; }

    // The centre of the node's collider in world units (its position without one): what the
    // reading order goes by, and where a replay's pointer taps the node.
    [[nodiscard]] static Vec2 centre_of(const Node& node);

  private:
    void move_focus(int step);
    void tap_focused();
    void drop_on(Node* node);
    void stroke_to(Node* node);
    void end_press();
    [[nodiscard]] std::optional<Vec2> screen_point(Node* node) const;
    // How a press on the node is held after its frame.
    enum class Hold { None, Carry, Stroke };
    [[nodiscard]] static Hold hold_of(const Node& node);
    void point(Input::EventType type, Vec2 screen);
    void place_reveal();
    void place_hint();
    [[nodiscard]] bool can_tap(Node& node) const;

    Game& game_;
    Handle<Node> focused_;
    std::unique_ptr<Node> ring_;
    std::vector<std::unique_ptr<Node>> reveal_; // grows to the most ever outlined at once
    std::optional<Vec2> release_at_;            // screen point of the release still to come
    Handle<Node> pressed_;                      // the node of that release's press
    std::optional<Vec2> carrying_;              // screen point of a held press carrying a node
    bool stroking_ = false;                     // that press draws a stroke instead
    std::vector<Handle<Node>> pointed_;
    float pointed_until_ = 0;                 // game time
    std::vector<std::unique_ptr<Node>> hint_; // one outline per node pointed out
};

} // namespace engine
