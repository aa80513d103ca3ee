#pragma once

// What a scene's designer data says about playing it: the spots and their close-ups, the
// collectables, doors, item targets and container items, read from a built scene tree the way
// the game's components read them. The solver (SceneSolver.hpp) plays on these facts alone.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace analysis {

// The registry's flag arrays that designer conditions and the solver track.
enum class FlagKind : std::uint8_t { Obj, Seen, Code, Door, Hit };
inline constexpr int kFlagKinds = 5;

struct Flag {
    FlagKind kind;
    int number;
    friend bool operator==(const Flag&, const Flag&) = default;
};

// A designer's removal rule: when every condition holds, up to two items leave the bar.
struct RemovalRule {
    std::vector<Flag> conditions;
    bool never_holds = false; // a condition without a keyword or number
    std::vector<int> items;
};

// What opening or finishing something shows and hides in the scene.
struct Reveal {
    std::vector<const engine::Node*> shown;
    std::vector<const engine::Node*> hidden;
};

struct Spot {
    int number = 0; // N of zoomN
    const engine::Node* node = nullptr;
    const engine::Node* close_up = nullptr; // zoom_container/zoomN
    std::vector<int> clues;                 // seen flags set when the close-up opens
    std::vector<Flag> end_conditions;       // all hold: the spot no longer opens
    bool end_conditions_never_hold = false;
    bool last = false; // solving it ends the game
    Reveal reveal;
    std::string puzzle; // the puzzle's class; empty for a close-up that only shows clues
    bool needs_clue = false;
    int clue_set_on_solve = 0; // saw_another_hint
    RemovalRule removal;
};

struct Collectable {
    int item = 0;
    const engine::Node* node = nullptr;
    RemovalRule removal;
};

struct Door {
    int number = 0;
    const engine::Node* node = nullptr;
    bool loops = false; // flips on every tap and is never recorded
    int clue = 0;       // saw_another_hint
    int removes_item = 0;
    Reveal reveal;
};

struct Target {
    enum class Kind { Single, AnySlot, OwnSlot, KeyHole };
    Kind kind = Kind::Single;
    const engine::Node* node = nullptr;
    std::vector<int> entries; // the item (single), the slot or item range, or the key hole's
    int item = 0;             // key hole: the item it takes; single: entries[0]
    int clue = 0;             // Saw_Another_Hint
    bool last = false;        // completing it ends the game
    Reveal reveal;
};

struct Room {
    const engine::Node* node = nullptr; // BgN
    std::vector<int> clues;             // seen flags set whenever the room is entered
};

struct Container {
    int item = 0;
    int view = 0; // N of innerN
    const engine::Node* inner = nullptr;
    std::vector<int> clues;
};

class SceneFacts {
  public:
    // Reads the facts from a tree built from a scene file (no hook run). Designer data that
    // the components themselves would refuse (a spot without a number, a target without
    // entries) is left out and named in problems().
    explicit SceneFacts(const engine::Node& root);

    [[nodiscard]] const engine::Node& root() const { return root_; }
    [[nodiscard]] const engine::Node* zoom_container() const { return zoom_container_; }
    [[nodiscard]] const std::vector<Room>& rooms() const { return rooms_; }
    [[nodiscard]] const std::vector<Spot>& spots() const { return spots_; }
    [[nodiscard]] const std::vector<Collectable>& collectables() const { return collectables_; }
    [[nodiscard]] const std::vector<Door>& doors() const { return doors_; }
    [[nodiscard]] const std::vector<Target>& targets() const { return targets_; }
    [[nodiscard]] const std::vector<Container>& containers() const { return containers_; }
    [[nodiscard]] const std::vector<std::string>& problems() const { return problems_; }

    // The room a node lies in ("Bg2"), or the close-up's spot room; empty when none.
    [[nodiscard]] std::string room_of(const engine::Node& node) const;

  private:
    void read(const engine::Node& node);
    void read_room(const engine::Node& node);
    void read_spot(const engine::Node& node);
    void read_collectable(const engine::Node& node);
    void read_door(const engine::Node& node);
    void read_target(const engine::Node& node);
    void read_containers(const engine::Node& node);

    const engine::Node& root_;
    const engine::Node* zoom_container_ = nullptr;
    std::vector<Room> rooms_;
    std::vector<Spot> spots_;
    std::vector<Collectable> collectables_;
    std::vector<Door> doors_;
    std::vector<Target> targets_;
    std::vector<Container> containers_;
    std::vector<std::string> problems_;
};

} // namespace analysis
