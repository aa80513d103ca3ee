#pragma once

// The stuck player's hint, from the same study of the scene file as `fernwick solve --save`,
// on the game as it stands (the registry's flags and the bar): the next step of an order to
// the ending, one that begins in the room shown where it can, is pointed out for a few
// seconds. A step in another room points at the button
// that leads there, one inside a close-up not open at the spot that opens it, and one in a
// room while a close-up is open at the close button. An item's use points at the item in
// the bar and at its target. A second press while the hint still shows points at the step
// after it, as long as nothing was done in between and the same room or close-up is shown.

#include "analysis/PlayState.hpp"
#include "analysis/SceneSolver.hpp"
#include "core/StuckHint.hpp"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class ClassRegistry;
class Game;
class Node;
} // namespace engine

namespace analysis {

class StudiedScene;

class LiveHint : public core::StuckHint {
  public:
    static constexpr float kSeconds = 4; // how long a hint stays outlined

    // The file is studied at the first press, not before: a game never helped pays nothing.
    LiveHint(const engine::ClassRegistry& classes, std::filesystem::path scene_file);
    ~LiveHint() override;
    LiveHint(const LiveHint&) = delete;
    LiveHint& operator=(const LiveHint&) = delete;

    // Outlines the places of the next step (FocusRing::point_out) and logs the step, as
    // "hint: " and the solver's words for it. A scene that cannot be studied, or a game that
    // can no longer be finished, is logged as a warning and nothing is outlined.
    void give(engine::Game& game) override;

  private:
    [[nodiscard]] bool study(engine::Game& game);
    // Steps in the room shown now (or in no room) before those elsewhere.
    [[nodiscard]] SceneSolver::Preference here_first(engine::Game& game) const;
    [[nodiscard]] std::vector<engine::Node*> places_of(const Step& step, engine::Game& game) const;
    // Where to tap to come nearer to the node of the studied scene.
    [[nodiscard]] engine::Node* way_to(const engine::Node& studied, engine::Game& game) const;
    [[nodiscard]] static engine::Node* live(const engine::Node* studied, engine::Game& game);

    const engine::ClassRegistry& classes_;
    std::filesystem::path scene_file_;
    std::unique_ptr<StudiedScene> scene_;
    bool unstudied_ = false; // the file was refused: not tried again

    // What is on the screen: the room, the close-up open (0: none), an inner view open.
    struct View {
        int room = 0;
        int close_up = 0;
        bool inner = false;
        friend bool operator==(const View&, const View&) = default;
    };

    std::optional<PlayState> hinted_; // the play the order below starts from
    View hinted_view_;                // and what was shown then
    std::vector<Step> order_;
    std::size_t shown_ = 0;  // the step of order_ pointed out last
    float shown_until_ = -1; // game time
};

} // namespace analysis
