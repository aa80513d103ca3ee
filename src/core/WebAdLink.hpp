#pragma once

// Web ad routing as Global offers it to the scene and the host page. The promotion layer
// carries it out: its component registers here on creation and unregisters when destroyed
// (Registry::web_ads), so core never names it.

#include <string>

namespace core {

class WebAdLink {
  public:
    virtual ~WebAdLink() = default;
    virtual void check_website(int attempt) = 0;
    virtual void play_web_ad() = 0;
};

} // namespace core
