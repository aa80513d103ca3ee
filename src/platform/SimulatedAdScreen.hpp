#pragma once

// What the simulated ad networks put on the screen: at most one full-screen advertisement
// panel (naming its network and format, with a countdown and a close button) and at most one
// banner strip. The desktop window draws both and routes the close button here; in headless
// runs the panel closes itself when its countdown ends.

#include "platform/AdSimulation.hpp"

#include <functional>
#include <optional>
#include <string>

namespace platform {

class SimulatedAdScreen {
  public:
    // Runs once when the panel goes; `watched_to_end` is true when its countdown had ended.
    using Closed = std::function<void(bool watched_to_end)>;

    struct Panel {
        int id = 0;
        std::string network;
        std::string format;
        double countdown = 0; // seconds left; 0 once the close button means "watched"
        bool rewarded = false;
    };
    struct Banner {
        std::string network;
        int x = 0;
        int y = 0;
        int width = 320;
        int height = 50;
    };

    // closes_itself: when the countdown ends the panel closes as watched; a rewarded one
    // with Watch::CloseEarly is closed by "the player" half-way instead.
    explicit SimulatedAdScreen(bool closes_itself = true) : closes_itself_(closes_itself) {}

    // Puts up a panel for `owner` (the network that shows it); 0 (and nothing shown) when
    // one is up already.
    int open(Panel panel, AdNetworkBehaviour::Watch watch, Closed closed,
             const void* owner = nullptr);
    // The close button: closes the panel, watched to the end when the countdown is over.
    void close();
    // Takes the panel `id` down without any notification (its advertisement was destroyed).
    void cancel(int id);
    // Counts `owner`'s panel down by real seconds, closing it when it closes itself.
    void advance(double seconds, const void* owner = nullptr);

    void show_banner(Banner banner) { banner_ = std::move(banner); }
    void hide_banner() { banner_.reset(); }

    [[nodiscard]] const std::optional<Panel>& panel() const { return panel_; }
    [[nodiscard]] const std::optional<Banner>& banner() const { return banner_; }
    [[nodiscard]] bool closes_itself() const { return closes_itself_; }

  private:
    void finish(bool watched);

    bool closes_itself_;
    int next_id_ = 1;
    std::optional<Panel> panel_;
    double shown_for_ = 0;
    double length_ = 0;
    AdNetworkBehaviour::Watch watch_ = AdNetworkBehaviour::Watch::Complete;
    Closed closed_;
    const void* owner_ = nullptr;
    std::optional<Banner> banner_;
};

} // namespace platform
