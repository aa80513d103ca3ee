#pragma once

// A window on SDL's dummy display with SDL's software renderer (see TestWindow).

#include "desktop/TestWindow.hpp"

namespace desktop {

class SoftwareWindow : public TestWindow {
  public:
    SoftwareWindow(int width, int height) : TestWindow(width, height, Drawing::Software) {}
};

} // namespace desktop
