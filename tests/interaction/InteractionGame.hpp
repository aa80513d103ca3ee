#pragma once

// The interaction room (tests/fixtures/interaction/room.json) played through the harness:
// the bar's slots by index, items dragged by the pointer onto targets, and collectables
// tapped. Slot i is the i-th live child of inventory/Boxes and shows item inv_arr[i].

#include "core/Registry.hpp"
#include "interaction/box_add.hpp"
#include "support/FixtureGame.hpp"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace interaction::test {

class InteractionGame : public testing_support::FixtureGame {
  public:
    explicit InteractionGame(std::string_view file = "room.json",
                             platform::PlatformKind platform = platform::PlatformKind::Desktop)
        : FixtureGame("interaction", file, platform) {
        start();
    }

    // Enters the game from the title holding these items, as a resumed save would hold them.
    void play_holding(const std::vector<int>& items) {
        registry().inv_arr = items;
        resume();
    }
    // Starts the next launch of the app from the save and resumes the game.
    void relaunch() {
        restart();
        resume();
    }

    [[nodiscard]] engine::NodeRef boxes() { return node("inventory/Boxes"); }
    [[nodiscard]] std::size_t slot_count() { return interaction::box_add::slot_count(boxes()); }
    [[nodiscard]] engine::NodeRef slot(std::size_t i) {
        engine::NodeRef s = interaction::box_add::slot_at(boxes(), i);
        if (!s)
            throw std::runtime_error("the bar has no slot " + std::to_string(i));
        return s;
    }
    // The item picture shown in slot i.
    [[nodiscard]] engine::NodeRef item(std::size_t i) {
        const int number = registry().inv_arr.at(i);
        engine::NodeRef picture = slot(i).child(std::to_string(number));
        if (!picture)
            throw std::runtime_error("slot " + std::to_string(i) + " has no picture");
        return picture;
    }
    // The index of the first slot holding `number`.
    [[nodiscard]] std::size_t slot_of(int number) {
        const auto& items = registry().inv_arr;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == number)
                return i;
        throw std::runtime_error("the bar holds no item " + std::to_string(number));
    }
    // The names of the pictures shown in the slots, in slot order.
    [[nodiscard]] std::vector<int> shown_items() {
        std::vector<int> out;
        for (std::size_t i = 0; i < slot_count(); ++i)
            for (engine::NodeRef child : slot(i).children())
                if (child->active_self())
                    out.push_back(std::stoi(child->name()));
        return out;
    }

    [[nodiscard]] engine::Vec2 world_of(std::string_view path) {
        return node(path).world_position().xy();
    }
    // Presses item `number`, drags it through the points and releases it on the last one.
    void drag_item(int number, const std::vector<engine::Vec2>& path) {
        const engine::Vec2 from = item(slot_of(number)).world_position().xy();
        harness().press_at(from);
        for (const engine::Vec2 at : path)
            harness().move_at(at);
        harness().release_at(path.back());
    }
    void drop_on(int number, std::string_view target) { drag_item(number, {world_of(target)}); }

    [[nodiscard]] bool flag(const core::Flags& flags, int n) {
        return flags[static_cast<std::size_t>(n)];
    }
    [[nodiscard]] bool is_gone(std::string_view path) {
        engine::NodeRef n = harness().find(path);
        return !n || n->is_destroying();
    }
};

} // namespace interaction::test
