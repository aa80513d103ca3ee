#include "SimulatedAppServices.hpp"

#include <fstream>

namespace platform {

namespace {
// Android keeps a grant across starts; a refusal is asked again next time.
std::filesystem::path granted_file(const std::filesystem::path& data_folder) {
    return data_folder / "permissions_granted.txt";
}
} // namespace

SimulatedAppServices::SimulatedAppServices(PlatformKind kind, std::filesystem::path data_folder,
                                           std::string application_id)
    : kind_(kind), data_folder_(std::move(data_folder)),
      application_id_(std::move(application_id)) {
    std::ifstream in(granted_file(data_folder_));
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            granted_.insert(line);
}

void SimulatedAppServices::open_url(const std::string& url) {
    opened_urls.push_back(url);
    if (url_opener)
        url_opener(url);
}

bool SimulatedAppServices::has_permission(const std::string& permission) const {
    return granted_.count(permission) > 0;
}

void SimulatedAppServices::request_permission(const std::string& permission,
                                              std::function<void(bool)> answer) {
    permission_requests.push_back(permission);
    if (grant_permissions && granted_.insert(permission).second)
        std::ofstream(granted_file(data_folder_), std::ios::app) << permission << "\n";
    if (answer)
        answer(grant_permissions);
}

} // namespace platform
