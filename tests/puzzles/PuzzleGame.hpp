#pragma once

// A game on one of the puzzle fixture scenes, played through the harness: views are opened and
// left as the zoom views do it (the registry's view state, then the view node's activity), and
// the tests read the registry, the log and the saved file.

#include "core/save/SaveData.hpp"
#include "core/save/SaveFile.hpp"
#include "navigation/Zoom_Touch.hpp"
#include "support/FixtureGame.hpp"

#include <string>
#include <string_view>

namespace puzzles::test {

class PuzzleGame : public testing_support::FixtureGame {
  public:
    // Loads tests/fixtures/puzzles/<fixture> and runs its first frame (Global's start-up).
    explicit PuzzleGame(std::string_view fixture,
                        platform::PlatformKind platform = platform::PlatformKind::Desktop)
        : FixtureGame("puzzles", fixture, platform) {
        start();
    }

    // Opens zoom view `zoom` (its node "zoom_container/zoom<N>") as its spot "Bg1/zoom<N>"
    // would, with or without the view's clue, and runs its first frame.
    void open_view(int zoom, bool clue_seen = true) {
        game().shared<navigation::Zoom_TouchShared>().current_zoom_mc =
            harness().find("Bg1/zoom" + std::to_string(zoom));
        registry().current_zoom = zoom;
        registry().seen_arr[static_cast<std::size_t>(zoom)] = clue_seen;
        registry().zoom = true;
        registry().mouse_enabled = true;
        view(zoom).set_active(true);
        harness().frame();
    }
    void leave_view(int zoom) {
        view(zoom).set_active(false);
        registry().zoom = false;
        harness().frame();
    }
    // A container item opened over the view hides it while inner_open is set.
    void cover_with_inner_view(int zoom) {
        registry().inner_open = true;
        view(zoom).set_active(false);
        harness().frame();
    }
    void uncover(int zoom) {
        view(zoom).set_active(true);
        registry().inner_open = false;
        harness().frame();
    }
    [[nodiscard]] engine::NodeRef view(int zoom) {
        return node("zoom_container/zoom" + std::to_string(zoom));
    }

    // Shows the inventory bar, as during play, so that the skip's web notice
    // (inventory/ad_alert) can slide in; skip_notice_shown tells whether it did.
    void watch_skip_notice() { node("inventory").set_active(true); }
    [[nodiscard]] bool skip_notice_shown() { return registry().ad_alert_val; }

    [[nodiscard]] bool solved(int zoom) {
        return registry().code_arr[static_cast<std::size_t>(zoom)];
    }
};

} // namespace puzzles::test
