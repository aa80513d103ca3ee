/*
 * Draws a panel of load errors as nodes inside the running scene. The entry point finds the panel
 * or builds it once, then rewrites only its text, so repeated refusals reuse one panel.
 */
#include "app/SceneRefusal.hpp"

#include "engine/Game.hpp"
#include "engine/Node.hpp"
#include "engine/RenderParts.hpp"

namespace app {

namespace {

constexpr std::size_t kLinesShown = 4;
// Above everything a scene draws (its own orders stay below 100).
constexpr int kDrawOrder = 1000;

std::string notice_text(const std::string& heading, const std::vector<std::string>& errors) {
    std::string text = heading;
    for (std::size_t i = 0; i < errors.size() && i < kLinesShown; ++i)
        text += "\n" + errors[i];
    // Six errors give the heading, four error lines and "(2 more in the log)"; exactly four give
    // no count.
    if (errors.size() > kLinesShown)
        text += "\n(" + std::to_string(errors.size() - kLinesShown) + " more in the log)";
    return text;
}

engine::Node& notice_node(engine::Game& game) {
    engine::Node& root = *game.root();
    if (engine::Node* shown = root.find(kSceneRefusalNode))
        return *shown;
    engine::Node& panel = game.create_node(kSceneRefusalNode, root);
    panel.set_local_position({0, 250, 0});
    engine::Sprite& back = panel.add_sprite();
    back.color = {0.25f, 0.02f, 0.02f, 0.88f};
    back.size = {1240, 200};
    back.sorting_order = kDrawOrder;
    engine::Node& words = game.create_node("errors", panel);
    engine::TextLabel& label = words.add_text();
    label.color = {1, 1, 1, 1};
    label.font_size = 22;
    label.size = {1200, 180};
    return panel;
}

} // namespace

void show_scene_refusal(engine::Game& game, const std::string& heading,
                        const std::vector<std::string>& errors) {
    // Without a root there is no scene to hang the panel on.
    if (!game.root())
        return;
    engine::Node& panel = notice_node(game);
    // Relies on notice_node having given the panel its "errors" child with a text part; neither is
    // checked for null, so keep the two names the same.
    panel.find("errors")->text()->text = notice_text(heading, errors);
}

} // namespace app
