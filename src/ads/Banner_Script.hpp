#pragma once

// The title screen's banner that advertises the Android version in the other builds.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"

namespace core {
class Global;
}

namespace ads {

struct Banner_ScriptShared {
    engine::Handle<core::Global> Global;
};

class Banner_Script : public engine::Component {
  public:
    static void describe(engine::Describe<Banner_Script>& d);

    void start() override;
    void close_title_banner();
};

} // namespace ads
