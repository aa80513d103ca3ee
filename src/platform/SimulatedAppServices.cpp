#include "SimulatedAppServices.hpp"

namespace platform {

SimulatedAppServices::SimulatedAppServices(PlatformKind kind, std::filesystem::path data_folder,
                                           std::string application_id)
    : kind_(kind), data_folder_(std::move(data_folder)),
      application_id_(std::move(application_id)) {}

bool SimulatedAppServices::has_permission(const std::string& permission) const {
    return granted_.count(permission) > 0;
}

void SimulatedAppServices::request_permission(const std::string& permission,
                                              std::function<void(bool)> answer) {
    permission_requests.push_back(permission);
    if (grant_permissions)
        granted_.insert(permission);
    if (answer)
        answer(grant_permissions);
}

} // namespace platform
