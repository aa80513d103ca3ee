#pragma once

// The application services of the game in a browser: the platform is the web player, page
// scripts and page functions run in the host page, web addresses open in a new window, and
// grants of run-time permissions (asked only by Android flows) are given at once and
// remembered in the data folder. Quitting ends the page's game loop.

#include "platform/AppServices.hpp"
#include "platform/RememberedPermissions.hpp"

#include <filesystem>
#include <string>

namespace engine {
class Log;
}

namespace web {

class WebAppServices : public platform::AppServices {
  public:
    WebAppServices(std::filesystem::path data_folder, engine::Log& log);

    [[nodiscard]] platform::PlatformKind platform() const override {
        return platform::PlatformKind::WebPlayer;
    }
    [[nodiscard]] std::filesystem::path data_folder() const override { return data_folder_; }
    [[nodiscard]] std::string application_id() const override { return "com.vellgames.fernwick"; }
    // Only http and https addresses open (logged otherwise), in a new window.
    void open_url(const std::string& url) override;
    void quit() override { quit_requested_ = true; }
    [[nodiscard]] bool quit_requested() const override { return quit_requested_; }
    // Runs the script in the page; an exception it throws is logged, not passed on.
    void page_script(const std::string& script) override;
    // Calls window[function]() when the page defines it as a function; nothing otherwise.
    void page_call(const std::string& function) override;
    void vibrate() override;
    [[nodiscard]] bool has_permission(const std::string& permission) const override {
        return permissions_.granted(permission);
    }
    // Granted at once: a browser game has nobody to ask for Android's permissions.
    void request_permission(const std::string& permission,
                            std::function<void(bool)> answer) override;

  private:
    std::filesystem::path data_folder_;
    engine::Log& log_;
    bool quit_requested_ = false;
    platform::RememberedPermissions permissions_;
};

} // namespace web
