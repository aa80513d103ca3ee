#pragma once

// Screen captures of the drawn frame. Reading a frame back from the renderer is costly, so a
// capture reads only when the scene looked different since the last read, and at most a few
// times a second; otherwise it is answered with the frame kept from the last read. A picture
// file changed since that read (live editing) makes the kept frame out of date as well.

#include "platform/ScreenCapture.hpp"

#include <filesystem>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {
class Log;
}

namespace desktop {

class Pictures;

class FrameCapture : public platform::ScreenCapture {
  public:
    static constexpr const char* kPicture = "capture:frame";
    static constexpr double kMinReadInterval = 0.2; // seconds between two read-backs

    FrameCapture(SDL_Renderer* renderer, Pictures& pictures, std::filesystem::path folder,
                 engine::Log& log);
    ~FrameCapture() override;
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    void capture(Done done) override;
    int export_all() override;
    void capture_to_file(const std::string& file_name) override;

    // The scene drawn now looks different from the one last read.
    void scene_changed() { stale_ = true; }
    // Whether the frame about to be presented must be read back (at `now` seconds).
    [[nodiscard]] bool wants_read_back(double now) const;
    // Reads the frame drawn but not yet presented, then answers the waiting requests.
    void read_back(double now);
    // Answers the waiting requests with the kept frame, when there is one and no read is due.
    void answer_from_kept(double now);
    // Bumps whenever the kept frame changes (what a raw image showing it looks like).
    [[nodiscard]] unsigned generation() const { return generation_; }

    // Reads the frame drawn but not yet presented into a new surface (the caller frees it).
    [[nodiscard]] static SDL_Surface* read_frame(SDL_Renderer* renderer);

  private:
    void answer();
    bool write_png(SDL_Surface* surface, const std::filesystem::path& file);

    SDL_Renderer* renderer_;
    Pictures& pictures_;
    std::filesystem::path folder_;
    engine::Log& log_;
    std::vector<Done> waiting_;
    std::vector<std::string> files_waiting_;
    SDL_Surface* kept_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool stale_ = true;
    unsigned pictures_read_ = 0; // Pictures::generation() at the last read
    double last_read_ = -1e9;
    unsigned generation_ = 0;
    int exported_ = 0;
};

} // namespace desktop
