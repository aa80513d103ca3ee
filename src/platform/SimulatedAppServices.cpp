/*
 * Simulates permission requests: each is logged, then answered from the `grant_permissions`
 * setting before the call returns.
 */
#include "SimulatedAppServices.hpp"

namespace platform {

// `permissions_` reads the member because the parameter has been moved from, so `data_folder_`
// must be declared before it.
SimulatedAppServices::SimulatedAppServices(PlatformKind kind, std::filesystem::path data_folder,
                                           std::string application_id)
    : kind_(kind), data_folder_(std::move(data_folder)), application_id_(std::move(application_id)),
      permissions_(data_folder_) {}

void SimulatedAppServices::request_permission(const std::string& permission,
                                              std::function<void(bool)> answer) {
    permission_requests.push_back(permission);
    if (grant_permissions)
        permissions_.grant(permission);
    if (answer)
        answer(grant_permissions);
}

} // namespace platform
