#pragma once

// The application services of the desktop game: web addresses open in the system browser,
// quitting ends the window's loop, and grants of run-time permissions (asked by the Android
// flows the desktop can play) are given at once and remembered in the data folder. The
// desktop has no host page and no vibration: those calls do nothing.

#include "platform/AppServices.hpp"
#include "platform/RememberedPermissions.hpp"

#include <filesystem>
#include <string>

namespace engine {
class Log;
}

namespace desktop {

class DesktopAppServices : public platform::AppServices {
  public:
    DesktopAppServices(platform::PlatformKind platform, std::filesystem::path data_folder,
                       engine::Log& log);

    [[nodiscard]] platform::PlatformKind platform() const override { return platform_; }
    [[nodiscard]] std::filesystem::path data_folder() const override { return data_folder_; }
    [[nodiscard]] std::string application_id() const override { return "com.vellgames.fernwick"; }
    // Only http and https addresses open (logged otherwise): feeds and scene data name
    // them, and any other scheme could start a program.
    void open_url(const std::string& url) override;
    void quit() override { quit_requested_ = true; }
    [[nodiscard]] bool quit_requested() const override { return quit_requested_; }
    void page_script(const std::string&) override {}
    void page_call(const std::string&) override {}
    void vibrate() override {}
    [[nodiscard]] bool has_permission(const std::string& permission) const override {
        return permissions_.granted(permission);
    }
    // Granted at once: there is nobody to ask on the desktop.
    void request_permission(const std::string& permission,
                            std::function<void(bool)> answer) override;

  private:
    platform::PlatformKind platform_;
    std::filesystem::path data_folder_;
    engine::Log& log_;
    bool quit_requested_ = false;
    platform::RememberedPermissions permissions_;
};

} // namespace desktop
