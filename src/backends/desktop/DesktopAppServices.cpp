/*
 * Hands web addresses to SDL, logging those refused or failed, and answers permission requests on
 * the spot.
 */
#include "backends/desktop/DesktopAppServices.hpp"

#include "engine/Log.hpp"

#include <SDL.h>

namespace desktop {

// permissions_ is built from the member because the parameter has been moved from by then;
// data_folder_ must stay declared before it.
DesktopAppServices::DesktopAppServices(platform::PlatformKind platform,
                                       std::filesystem::path data_folder, engine::Log& log)
    : platform_(platform), data_folder_(std::move(data_folder)), log_(log),
      permissions_(data_folder_) {}

void DesktopAppServices::open_url(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        log_.warning("not opening \"" + url + "\": only http and https addresses open");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0)
        log_.warning("could not open " + url + ": " + SDL_GetError());
}

void DesktopAppServices::request_permission(const std::string& permission,
                                            std::function<void(bool)> answer) {
    // Recorded before the answer runs, so a callback that checks has_permission consults the
    // updated record.
    permissions_.grant(permission);
    if (answer)
        answer(true);
}

} // namespace desktop
