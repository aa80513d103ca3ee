#include "puzzles/frame/Pieces.hpp"

#include "engine/Node.hpp"
#include "puzzles/frame/PuzzleReport.hpp"

#include <charconv>

namespace puzzles {

std::string numbered(std::string_view prefix, int number) {
    return std::string(prefix) + std::to_string(number);
}

std::optional<int> number_after(std::string_view name, std::size_t prefix_length) {
    if (name.size() <= prefix_length)
        return std::nullopt;
    const char* first = name.data() + prefix_length;
    const char* last = name.data() + name.size();
    if (*first < '0' || *first > '9')
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

std::optional<std::vector<int>> parse_comma_terminated(std::string_view text) {
    std::vector<int> values;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t comma = text.find(',', at);
        if (comma == std::string_view::npos || comma == at)
            return std::nullopt;
        const char* first = text.data() + at;
        const char* last = text.data() + comma;
        int value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last)
            return std::nullopt;
        values.push_back(value);
        at = comma + 1;
    }
    return values;
}

std::string comma_terminated(const std::vector<int>& values) {
    std::string text;
    for (int v : values)
        text += std::to_string(v) + ",";
    return text;
}

Property& ensure_property(engine::Node& node) {
    if (Property* p = node.get_component<Property>())
        return *p;
    return *node.add_component<Property>();
}

void ensure_collider(engine::Node& node) {
    if (node.collider())
        return;
    engine::BoxCollider& collider = node.add_collider();
    if (const engine::Sprite* sprite = node.sprite())
        collider.size = sprite->size;
    else if (const engine::UiImage* image = node.image())
        collider.size = image->size;
}

void show_glow(engine::Node* node, bool shown) {
    if (engine::Node* glow = node ? node->child("glow") : nullptr)
        glow->set_active(shown);
}

Property* property_of(const engine::Node* node) {
    return node ? node->get_component<Property>() : nullptr;
}

bool require_numbered_children(PuzzleReport& report, const engine::Node& parent,
                               std::string_view prefix, int from, int to, std::string_view field) {
    std::string missing;
    int count = 0;
    for (int k = from; k <= to; ++k)
        if (!parent.child(numbered(prefix, k))) {
            missing += (count++ ? ", \"" : "\"") + numbered(prefix, k) + "\"";
        }
    if (count == 0)
        return true;
    report.problem(parent, field, (count == 1 ? "has no child " : "has no children ") + missing);
    return false;
}

} // namespace puzzles
