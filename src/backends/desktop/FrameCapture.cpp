/*
 * Capture requests wait in two queues, callbacks and file names, until the frame loop calls
 * read_back on a drawn frame or answer_from_kept. A read-back writes the waiting files, replaces
 * the kept surface and its texture, publishes that texture in Pictures under kPicture, and then
 * runs the callbacks. The kept surface also serves export_all.
 */
#include "backends/desktop/FrameCapture.hpp"

#include "backends/desktop/Pictures.hpp"
#include "engine/Log.hpp"

#include <utility>

#include <SDL.h>
#include <SDL_image.h>

namespace desktop {

FrameCapture::FrameCapture(SDL_Renderer* renderer, Pictures& pictures, std::filesystem::path folder,
                           engine::Log& log)
    : renderer_(renderer), pictures_(pictures), folder_(std::move(folder)), log_(log) {}

FrameCapture::~FrameCapture() {
    // Pictures holds this texture without owning it, so the name lets go of it before it is
    // destroyed. Pictures must therefore outlive this object.
    pictures_.set_named(kPicture, nullptr);
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (kept_)
        SDL_FreeSurface(kept_);
}

void FrameCapture::capture(Done done) {
    waiting_.push_back(std::move(done));
}

void FrameCapture::capture_to_file(const std::string& file_name) {
    files_waiting_.push_back(file_name);
}

// A waiting file forces a read, while callbacks accept the kept frame for a short time. With the
// last read at 10.0 s and the scene changed since, a request at 10.1 s is answered from the kept
// frame and one at 10.3 s needs a new read.
bool FrameCapture::wants_read_back(double now) const {
    if (!files_waiting_.empty())
        return true;
    if (waiting_.empty())
        return false;
    const bool stale = stale_ || pictures_.generation() != pictures_read_;
    return !kept_ || (stale && now - last_read_ >= kMinReadInterval);
}

SDL_Surface* FrameCapture::read_frame(SDL_Renderer* renderer) {
    SDL_Rect viewport;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_RenderGetScale(renderer, &sx, &sy);
    // The viewport is in scaled units and the pixels read are in output units: a width of 1280 at
    // scale 1.5 needs a surface 1920 wide.
    const int width = static_cast<int>(static_cast<float>(viewport.w) * sx);
    const int height = static_cast<int>(static_cast<float>(viewport.h) * sy);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return nullptr;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                             surface->pitch) != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

void FrameCapture::read_back(double now) {
    SDL_Surface* frame = read_frame(renderer_);
    if (!frame) {
        // Both queues are left as they are, so the requests wait for a later read.
        log_.warning(std::string("the screen could not be captured: ") + SDL_GetError());
        return;
    }
    for (const auto& name : files_waiting_)
        write_png(frame, folder_ / name);
    files_waiting_.clear();
    if (kept_)
        SDL_FreeSurface(kept_);
    kept_ = frame;
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTextureFromSurface(renderer_, kept_);
    pictures_.set_named(kPicture, texture_);
    stale_ = false;
    pictures_read_ = pictures_.generation();
    last_read_ = now;
    ++generation_;
    answer();
}

void FrameCapture::answer_from_kept(double now) {
    if (kept_ && !wants_read_back(now))
        answer();
}

// Needs a kept frame; both callers make sure of one. The queue is emptied before any callback
// runs, so a callback that calls capture again joins the next round and does not change the list
// being walked.
void FrameCapture::answer() {
    const platform::CapturedFrame frame{kPicture, kept_->w, kept_->h};
    std::vector<Done> answering = std::move(waiting_);
    waiting_.clear();
    for (auto& done : answering)
        if (done)
            done(frame);
}

int FrameCapture::export_all() {
    if (!kept_)
        return 0;
    // Counted before writing, so a failed write still uses up its number and the next export gets
    // a new name.
    ++exported_;
    const auto file = folder_ / ("capture_" + std::to_string(exported_) + ".png");
    return write_png(kept_, file) ? 1 : 0;
}

bool FrameCapture::write_png(SDL_Surface* surface, const std::filesystem::path& file) {
    if (IMG_SavePNG(surface, file.string().c_str()) == 0)
        return true;
    log_.warning("the capture could not be written to " + file.string() + ": " + IMG_GetError());
    return false;
}

} // namespace desktop
