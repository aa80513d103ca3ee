#pragma once

// The games popup's carousel (on "Game_Popup/Scroll View/Viewport/Content", whose children are
// the places). Every frame while the popup is shown (its local y at 100 or below) it glides
// or snaps the scrollbar to a place, follows the player's drags, centres a place (its caption,
// its page dot large and coloured) and shrinks and fades the places away from the centre.
//
// Place k (0-based) sits at scrollbar value k / (N - 1). A place is centred when the target
// value `scroll_pos` lies strictly within half a place of it. A released drag whose caption
// did not change moves one place on when it travelled at least 0.02 of the scrollbar.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "engine/Math.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class ScrollView;
}

namespace promotion {

class swipe : public engine::Component {
  public:
    static constexpr float kShownBelowY = 100;
    static constexpr float kDragStep = 0.02f;
    static constexpr float kSnap = 0.1f;
    static constexpr float kGlideSeconds = 1;
    // Places shrink and fade with their distance r from the scene origin: f = min(1, k / r).
    // The scene draws in hundredths of a unit, so the factor 2 of a unit is 200 here.
    static constexpr float kFadeDistance = 200;

    engine::Handle<engine::Node> scrollbar; // carries an engine::ScrollView
    engine::Handle<engine::Node> imageContent;
    std::vector<engine::Color> colors;
    engine::Handle<engine::Node> starting_Button;

    std::vector<float> pos;
    float scroll_pos = 0;
    bool runIt = false;
    float time = 0;
    int btnNumber = 0;
    engine::Handle<engine::Node> takeTheBtn;
    bool clicked = false;
    float init_pos = 0;
    std::string prev_text;
    std::string current_text;
    int current_level = 2;

    static void describe(engine::Describe<swipe>& d);

    void update() override;
    // Glides to the third place, remembering starting_Button; nothing before the carousel's
    // first shown frame (no positions yet).
    void pos_set();
    // A row of sibling buttons, one per place (the page dots), each passing its index among
    // its siblings: glides to that place.
    void WhichBtnClicked(int index);
    // One frame of a programmed glide towards place btnNumber.
    void GecisiDuzenle(float distance, const std::vector<float>& positions, engine::NodeRef button);

    [[nodiscard]] std::vector<engine::SceneProblem> lint_problems() const override;

  private:
    [[nodiscard]] engine::ScrollView* view() const;
    [[nodiscard]] bool shown() const;
    [[nodiscard]] int place_at(float value, float distance) const;
    void glide_to(int place);
    void follow_pointer(float distance);
    void centre(int place);
    void fade_places();
    void released();

    std::uint64_t glide_frame_ = 0; // the frame in which the last glide was asked for
};

} // namespace promotion
