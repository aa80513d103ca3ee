/*
 * Mirrors the granted permissions in a text file, one per line, loaded at construction and
 * appended to on each new grant.
 */
#include "RememberedPermissions.hpp"

#include <fstream>

namespace platform {

RememberedPermissions::RememberedPermissions(std::filesystem::path data_folder)
    : file_(std::move(data_folder) / "permissions_granted.txt") {
    std::ifstream in(file_);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            granted_.insert(line);
}

void RememberedPermissions::grant(const std::string& permission) {
    // A repeated grant inserts nothing, so the file gains no duplicate line.
    if (granted_.insert(permission).second)
        std::ofstream(file_, std::ios::app) << permission << "\n";
}

} // namespace platform
