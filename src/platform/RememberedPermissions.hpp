#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace platform {

// Run-time permissions granted on this device, kept in the data folder as Android keeps them
// across starts; a refusal is not kept, so it is asked again next time.
class RememberedPermissions {
  public:
    // Reads the grants kept in `data_folder` (none when there is no file yet).
    explicit RememberedPermissions(std::filesystem::path data_folder);

    [[nodiscard]] bool granted(const std::string& permission) const {
        return granted_.count(permission) > 0;
    }
    // Keeps the grant, in memory and in the folder.
    void grant(const std::string& permission);

  private:
    std::filesystem::path file_;
    std::set<std::string> granted_;
};

} // namespace platform
