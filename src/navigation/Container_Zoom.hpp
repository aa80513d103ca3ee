#pragma once

// The designer's lists of the inner views (an inventory item's own close-up): `inner`N is
// "item,clue,clue,...": the item number whose tap opens inner view N, then the clues it
// marks as seen. Copied into the registry's inner lists on the first frame.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"

#include <array>
#include <string>

namespace navigation {

class Container_Zoom : public engine::Component {
  public:
    static constexpr int kInnerViews = 10;

    std::string inner1, inner2, inner3, inner4, inner5, inner6, inner7, inner8, inner9, inner10;

    static void describe(engine::Describe<Container_Zoom>& d);

    void start() override;
    [[nodiscard]] std::vector<engine::SceneProblem> lint_problems() const override;

  private:
    [[nodiscard]] std::array<const std::string*, kInnerViews> lists() const;
    void fill(int view, const std::string& list);
};

} // namespace navigation
