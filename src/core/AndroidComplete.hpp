#pragma once

// The completion screen of the Android build (the canvas child `AndroidComplete`): shows the
// score, ends the game in progress and offers the rating dialog.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"

namespace core {

class Global;

struct AndroidCompleteShared {
    engine::Handle<core::Global> Global;
};

class AndroidComplete : public engine::Component {
  public:
    static constexpr float kPopupDelay = 2;

    static void describe(engine::Describe<AndroidComplete>& d);

    void start() override;
    void RequestRating();
};

} // namespace core
