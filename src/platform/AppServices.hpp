#pragma once

#include "PlatformKind.hpp"

#include <filesystem>
#include <functional>
#include <string>

namespace platform {

// What the game asks of the device and the operating system. Calls never throw; a service
// that a platform lacks does nothing.
class AppServices {
  public:
    virtual ~AppServices() = default;

    [[nodiscard]] virtual PlatformKind platform() const = 0;
    // The private writable folder of the app; exists when the game starts.
    [[nodiscard]] virtual std::filesystem::path data_folder() const = 0;
    [[nodiscard]] virtual std::string application_id() const = 0;
    // Opens the address in the system browser.
    virtual void open_url(const std::string& url) = 0;
    // Asks the program to end after the current frame.
    virtual void quit() = 0;
    [[nodiscard]] virtual bool quit_requested() const = 0;
    // Web build: runs a script in the host page.
    virtual void page_script(const std::string& script) = 0;
    // Web build: calls a function the host page provides, when it exists, with no arguments.
    virtual void page_call(const std::string& function) = 0;
    virtual void vibrate() = 0;
    // Android run-time permissions, by their Android name.
    [[nodiscard]] virtual bool has_permission(const std::string& permission) const = 0;
    // Asks the user; `answer` runs once with the decision (at once or later).
    virtual void request_permission(const std::string& permission,
                                    std::function<void(bool granted)> answer) = 0;
};

} // namespace platform
