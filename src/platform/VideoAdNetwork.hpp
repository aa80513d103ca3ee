#pragma once

// The secondary video-ad network: placements, named by the account, that load and then show
// one advertisement each. Every notification runs on the game's thread, and only while the
// listener given with the call still exists.

#include <memory>
#include <string>

namespace platform {

enum class ShowCompletion { Completed, Skipped };

class VideoAdListener {
  public:
    virtual ~VideoAdListener() = default;
    virtual void on_initialization_complete() = 0;
    virtual void on_initialization_failed(const std::string& error, const std::string& message) = 0;
    virtual void on_ad_loaded(const std::string& placement) = 0;
    virtual void on_ad_failed_to_load(const std::string& placement, const std::string& error,
                                      const std::string& message) = 0;
    virtual void on_show_failure(const std::string& placement, const std::string& error,
                                 const std::string& message) = 0;
    virtual void on_show_start(const std::string& placement) = 0;
    virtual void on_show_click(const std::string& placement) = 0;
    virtual void on_show_complete(const std::string& placement, ShowCompletion completion) = 0;
};

class VideoAdNetwork {
  public:
    virtual ~VideoAdNetwork() = default;

    [[nodiscard]] virtual bool is_initialized() const = 0;
    // Answers with on_initialization_complete or on_initialization_failed. A game identifier
    // is a short decimal text.
    virtual void initialize(const std::string& game_id, bool test_mode,
                            std::weak_ptr<VideoAdListener> listener) = 0;
    // Answers with on_ad_loaded or on_ad_failed_to_load.
    virtual void load(const std::string& placement, std::weak_ptr<VideoAdListener> listener) = 0;
    // A loaded placement shows (on_show_start, then on_show_complete) and must load again
    // before the next show; otherwise on_show_failure.
    virtual void show(const std::string& placement, std::weak_ptr<VideoAdListener> listener) = 0;
    // The game's loop, on its thread, at the start of every frame with the real seconds since
    // the last: the notifications that are due are delivered here.
    virtual void on_frame(double real_seconds) = 0;
};

} // namespace platform
