/*
 * Stands in for the device by holding its state in memory: the setters change what the getters
 * answer from then on, while addresses to open and scripts for the page are appended to public
 * lists in call order. A test drives the game and then reads those lists. Permission queries go to
 * permissions_ rather than to a plain field.
 */
#pragma once

#include "AppServices.hpp"
#include "RememberedPermissions.hpp"

#include <string>
#include <vector>

namespace platform {

// Records every call, for tests and headless runs. Permission requests are answered with
// `grant_permissions`; a grant is remembered in the data folder, as the device keeps it
// across starts.
class SimulatedAppServices : public AppServices {
  public:
    SimulatedAppServices(PlatformKind kind, std::filesystem::path data_folder,
                         std::string application_id = "com.vellgames.fernwick");

    [[nodiscard]] PlatformKind platform() const override { return kind_; }
    [[nodiscard]] std::filesystem::path data_folder() const override { return data_folder_; }
    [[nodiscard]] std::string application_id() const override { return application_id_; }
    void open_url(const std::string& url) override { opened_urls.push_back(url); }
    // Raises a flag instead of ending the process, so whoever runs the game has to ask
    // quit_requested().
    void quit() override { quit_requested_ = true; }
    [[nodiscard]] bool quit_requested() const override { return quit_requested_; }
    void page_script(const std::string& script) override { page_scripts.push_back(script); }
    void page_call(const std::string& function) override { page_calls.push_back(function); }
    void vibrate() override { ++vibrations; }
    [[nodiscard]] bool has_permission(const std::string& permission) const override {
        return permissions_.granted(permission);
    }
    void request_permission(const std::string& permission,
                            std::function<void(bool)> answer) override;

    void set_platform(PlatformKind kind) { kind_ = kind; }
    void set_application_id(std::string id) { application_id_ = std::move(id); }

    std::vector<std::string> opened_urls;
    std::vector<std::string> page_scripts;
    std::vector<std::string> page_calls;
    std::vector<std::string> permission_requests;
    int vibrations = 0;
    bool grant_permissions = true;

  private:
    PlatformKind kind_;
    std::filesystem::path data_folder_;
    std::string application_id_;
    bool quit_requested_ = false;
    // Members are built in declaration order, so an initialiser for this one can read
    // data_folder_; moved above it, it would read a field not yet built.
    RememberedPermissions permissions_;
};

} // namespace platform
