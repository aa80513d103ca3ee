/*
 * Walks a scene tree once and turns the designer components it meets into plain lists of rooms,
 * spots, collectables, doors, targets and containers. The constructor finds the zoom container
 * first, because spots and containers look up their views in it, and then reads the tree from the
 * root downwards. The readers parse comma-separated text fields with shared helpers; spots,
 * collectables, doors and targets that cannot be used are named as problems instead of listed. The
 * lists keep tree order, and other code refers to entries by index. Entries hold plain pointers
 * into the tree, so the tree must outlive them.
 */
#include "analysis/SceneFacts.hpp"

#include "core/DesignerText.hpp"
#include "core/Global.hpp"
#include "core/RemovalRule.hpp"
#include "engine/ClassInfo.hpp"
#include "engine/Node.hpp"
#include "interaction/Door_script.hpp"
#include "interaction/HitScript.hpp"
#include "interaction/Object_Collect.hpp"
#include "navigation/Bg_Enter.hpp"
#include "navigation/Container_Zoom.hpp"
#include "navigation/Zoom_Touch.hpp"
#include "puzzles/frame/PuzzleFrame.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

namespace analysis {

namespace {

using core::DesignerText;

// The node a designer reference names, whatever form the reference field takes.
template <class Reference> const engine::Node* node_of(const Reference& reference) {
    // Raw pointers come back as they are; other reference types are read through their get().
    if constexpr (std::is_pointer_v<Reference>)
        return reference;
    else
        return reference.get();
}

// Unset references are dropped, so a list made here holds no null pointers.
template <class References> std::vector<const engine::Node*> nodes_of(const References& list) {
    std::vector<const engine::Node*> nodes;
    for (const auto& reference : list)
        if (const engine::Node* n = node_of(reference))
            nodes.push_back(n);
    return nodes;
}

// The keyword tests of the condition grammar, in the order the game applies them.
constexpr std::array<std::pair<std::string_view, FlagKind>, 4> kKeywords = {{
    {"obj", FlagKind::Obj},
    {"seen", FlagKind::Seen},
    {"code", FlagKind::Code},
    {"door", FlagKind::Door},
}};

// One term of a condition text: a keyword and the one number in it, read by the grammar the
// game's removal rules use.
std::optional<Flag> condition_term(std::string_view term) {
    std::string why;
    const std::optional<int> number = core::RemovalRule::term_number(term, why);
    if (!number)
        return std::nullopt;
    // The table order decides when a term contains more than one keyword: one with both "obj" and
    // "door" becomes an Obj flag. The word may stand anywhere in the term.
    for (const auto& [word, kind] : kKeywords)
        if (term.find(word) != std::string_view::npos)
            return Flag{kind, *number};
    // A number without a known keyword names no flag array, so the term counts as unparsable.
    return std::nullopt;
}

// Conditions as the game reads them; `never_holds` when a term does not parse.
std::vector<Flag> conditions(std::string_view text, bool& never_holds) {
    std::vector<Flag> flags;
    // No rule gives an empty list and leaves never_holds alone. What an empty list means is up to
    // its user: all_set accepts it for a removal, while end_conditions_hold rejects it for a spot.
    if (core::RemovalRule::no_rule(text))
        return flags;
    for (const std::string_view term : DesignerText::split_commas(text)) {
        // A bad term does not stop the loop: the good terms are still collected, so a caller must
        // test never_holds as well as the list.
        if (const std::optional<Flag> flag = condition_term(term))
            flags.push_back(*flag);
        else
            never_holds = true;
    }
    return flags;
}

std::vector<int> numbers(std::string_view list) {
    std::vector<int> out;
    if (list.empty())
        return out;
    // Pieces that are not numbers are skipped without a report, so the result can be shorter than
    // the list.
    for (const std::string_view piece : DesignerText::split_commas(list))
        if (const std::optional<int> n = DesignerText::parse_int(piece))
            out.push_back(*n);
    return out;
}

RemovalRule removal_rule(std::string_view conditions_text, std::string_view items_text) {
    RemovalRule rule;
    // Without items there is nothing to remove, so the conditions are not even parsed.
    if (core::RemovalRule::no_rule(items_text))
        return rule;
    rule.conditions = conditions(conditions_text, rule.never_holds);
    std::string why;
    for (const std::string_view piece : DesignerText::split_commas(items_text)) {
        // The limit counts accepted items, so a piece that does not parse takes up no place.
        if (rule.items.size() == core::RemovalRule::max_items)
            break;
        if (const std::optional<int> item = core::RemovalRule::item_number(piece, why))
            rule.items.push_back(*item);
    }
    return rule;
}

// The usual look of something opened: `object` shown, `panel` hidden, the designer's lists.
Reveal opened_look(const engine::Node& owner, std::vector<const engine::Node*> shown,
                   std::vector<const engine::Node*> hidden, bool panel_stays = false) {
    Reveal reveal{std::move(shown), std::move(hidden)};
    if (const engine::Node* object = owner.child("object"))
        reveal.shown.push_back(object);
    // A target with Panel_Active passes panel_stays, and its panel is then not added to the hidden
    // nodes.
    if (const engine::Node* panel = owner.child("panel"); panel && !panel_stays)
        reveal.hidden.push_back(panel);
    return reveal;
}

bool named_as(const engine::Node& node, std::string_view prefix) {
    // With position 0, rfind can match only at the start, which makes this a prefix test that does
    // not scan the whole name.
    return node.name().rfind(prefix, 0) == 0;
}

} // namespace

SceneFacts::SceneFacts(const engine::Node& root) : root_(root) {
    if (const auto* global = root.get_component<core::Global>())
        zoom_container_ = node_of(global->zoom_container);
    // The container set on the Global component wins; the root's child of that name is the
    // fallback.
    if (!zoom_container_)
        zoom_container_ = root.child("zoom_container");
    // Reading goes on without a container: the lists are still filled, but close-ups and inner
    // views stay null.
    if (!zoom_container_)
        problems_.push_back(root.path() + ": no zoom container: no close-up can open");
    read(root);
}

void SceneFacts::read(const engine::Node& node) {
    // The tests are independent, so a node with several of these components is read once for each.
    // Parents are read before their children and siblings in order, which fixes the indexes that
    // steps and loops_open refer to.
    if (node.get_component<navigation::Bg_Enter>())
        read_room(node);
    if (node.get_component<navigation::Zoom_Touch>())
        read_spot(node);
    if (node.get_component<interaction::Object_Collect>())
        read_collectable(node);
    if (node.get_component<interaction::Door_script>())
        read_door(node);
    if (node.get_component<interaction::HitScript>())
        read_target(node);
    if (node.get_component<navigation::Container_Zoom>())
        read_containers(node);
    for (const auto& child : node.children())
        read(*child);
}

void SceneFacts::read_room(const engine::Node& node) {
    rooms_.push_back({&node, numbers(node.get_component<navigation::Bg_Enter>()->seen_true)});
}

void SceneFacts::read_spot(const engine::Node& node) {
    const auto& touch = *node.get_component<navigation::Zoom_Touch>();
    Spot spot;
    spot.node = &node;
    // A zoom_num of 0 counts as unset, and the number is then taken from the node's name.
    const std::optional<int> number = touch.zoom_num != 0
                                          ? std::optional<int>(touch.zoom_num)
                                          : DesignerText::number_after(node.name(), 4);
    // 104 is the last index of a flag array with PlayState::kFlags entries. A spot beyond it could
    // never be recorded as solved, because PlayState::set ignores such numbers.
    if (!number || *number < 0 || *number > 104) {
        problems_.push_back(node.path() + ": a spot without a usable number is left out");
        return;
    }
    spot.number = *number;
    spot.close_up =
        zoom_container_ ? zoom_container_->child("zoom" + std::to_string(*number)) : nullptr;
    spot.clues = numbers(touch.seen_true);
    spot.end_conditions = conditions(touch.zoom_end_conditions, spot.end_conditions_never_hold);
    spot.last = touch.char_scale != 0;
    spot.reveal = opened_look(node, nodes_of(touch.show_arr), nodes_of(touch.hide_arr));
    // A spot without its close-up is reported but still listed; the solver then never opens it.
    if (!spot.close_up) {
        problems_.push_back(node.path() + ": the zoom container has no zoom" +
                            std::to_string(*number));
    } else if (const auto* puzzle =
                   spot.close_up->get_component_in_children<puzzles::PuzzleFrame>()) {
        // The class name doubles as the sign that there is something to solve: a spot whose puzzle
        // stays empty is never offered for solving.
        spot.puzzle = puzzle->class_info().name;
        switch (puzzle->rules().clue) {
        case puzzles::ClueRule::None:
            spot.needs_clue = false;
            break;
        case puzzles::ClueRule::SeenVal:
            // A nonzero seen_val only switches the need on; Situation::available tests the seen
            // flag of the spot's own number.
            spot.needs_clue = puzzle->seen_val != 0;
            break;
        case puzzles::ClueRule::Always:
            spot.needs_clue = true;
            break;
        case puzzles::ClueRule::UnlessSelfPuzzle:
            spot.needs_clue = !puzzle->self_puzzle;
            break;
        }
        spot.clue_set_on_solve = puzzle->saw_another_hint;
        spot.removal = removal_rule(puzzle->iobj_conditions, puzzle->iobj_remove);
    }
    spots_.push_back(std::move(spot));
}

void SceneFacts::read_collectable(const engine::Node& node) {
    const auto& collect = *node.get_component<interaction::Object_Collect>();
    // The number comes from the name alone, and 0 is refused because it stands for the blank item.
    const std::optional<int> item = DesignerText::number_after(node.name(), 3);
    if (!named_as(node, "obj") || !item || *item < 1 || *item > 104) {
        problems_.push_back(node.path() + ": a collectable without an item number is left out");
        return;
    }
    collectables_.push_back(
        {*item, &node, removal_rule(collect.iobj_conditions, collect.iobj_remove)});
}

void SceneFacts::read_door(const engine::Node& node) {
    const auto& script = *node.get_component<interaction::Door_script>();
    const std::optional<int> number = script.door_val != 0
                                          ? std::optional<int>(script.door_val)
                                          : DesignerText::number_after(node.name(), 4);
    // Looping doors must pass this test too, although their state is kept by list index and not by
    // number.
    if (!number || *number < 0 || *number > 104) {
        problems_.push_back(node.path() + ": a door without a usable number is left out");
        return;
    }
    Door door;
    door.number = *number;
    door.node = &node;
    door.loops = script.loop_skew_effect;
    door.clue = script.saw_another_hint;
    door.removes_item = script.iobj_remove;
    std::vector<const engine::Node*> shown = nodes_of(script.show_arr);
    // The move clip counts as one more node that opening the door shows.
    if (const engine::Node* clip = node_of(script.move_clip))
        shown.push_back(clip);
    door.reveal = opened_look(node, std::move(shown), nodes_of(script.hide_arr));
    doors_.push_back(std::move(door));
}

void SceneFacts::read_target(const engine::Node& node) {
    const auto& script = *node.get_component<interaction::HitScript>();
    Target target;
    target.node = &node;
    target.clue = script.Saw_Another_Hint;
    target.last = script.char_scale != 0;
    target.reveal = opened_look(node, nodes_of(script.show_arr), nodes_of(script.hide_arr),
                                script.Panel_Active);
    // The name is tested before hit_arr, so a key hole is recognised whatever its list holds. Key
    // holes all take item 6 but do not all record the same Hit flag: key_hit2 sets 50, any other
    // sets 6. The flag is what keeps the two apart in the state.
    if (node.name().find("key_hit") != std::string::npos) {
        target.kind = Target::Kind::KeyHole;
        target.item = 6;
        target.entries = {node.name() == "key_hit2" ? 50 : 6};
    } else if (script.hit_arr.size() == 1) {
        target.kind = Target::Kind::Single;
        target.item = script.hit_arr.front();
        target.entries = script.hit_arr;
    } else if (script.hit_arr.size() > 1 && (script.Hit_Type == 1 || script.Hit_Type == 2)) {
        target.kind = script.Hit_Type == 1 ? Target::Kind::AnySlot : Target::Kind::OwnSlot;
        // The list's first and last numbers bound an inclusive range, and numbers between them are
        // not looked at: {20, 23} and {20, 21, 23} both give the entries 20, 21, 22 and 23.
        for (int e = script.hit_arr.front(); e <= script.hit_arr.back(); ++e)
            target.entries.push_back(e);
    } else {
        problems_.push_back(node.path() + ": a hit target that takes no item is left out");
        return;
    }
    targets_.push_back(std::move(target));
}

void SceneFacts::read_containers(const engine::Node& node) {
    const auto& zoom = *node.get_component<navigation::Container_Zoom>();
    const std::array<const std::string*, 10> lists = {
        &zoom.inner1, &zoom.inner2, &zoom.inner3, &zoom.inner4, &zoom.inner5,
        &zoom.inner6, &zoom.inner7, &zoom.inner8, &zoom.inner9, &zoom.inner10};
    for (std::size_t k = 0; k < lists.size(); ++k) {
        // The first number is the item and the rest are the clues its view shows. With inner3
        // holding "7,12,13", item 7 gets view 3 and the clues 12 and 13.
        std::vector<int> list = numbers(*lists[k]);
        if (list.empty())
            continue;
        Container container;
        container.item = list.front();
        container.view = static_cast<int>(k + 1);
        // A null inner keeps the entry in the list, but the solver then never offers to read it.
        container.inner =
            zoom_container_ ? zoom_container_->child("inner" + std::to_string(k + 1)) : nullptr;
        container.clues.assign(list.begin() + 1, list.end());
        containers_.push_back(std::move(container));
    }
}

std::string SceneFacts::room_of(const engine::Node& node) const {
    // Climbs until it meets a room, which must be a direct child of the root.
    for (const engine::Node* n = &node; n; n = n->parent()) {
        if (n->parent() == &root_ && named_as(*n, "Bg"))
            return n->name();
        // A close-up hangs under the zoom container and not under a room, so the climb goes on
        // from the first spot that opens it. For a node in zoom12 whose spot lies in Bg2 the
        // result is "Bg2".
        if (n->parent() == zoom_container_ && named_as(*n, "zoom"))
            for (const Spot& spot : spots_)
                if (spot.close_up == n)
                    return room_of(*spot.node);
    }
    return {};
}

} // namespace analysis
