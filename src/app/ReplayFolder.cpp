/*
 * Makes the folder with mkdtemp, which replaces the X's in the pattern's own buffer, so the path
 * is kept only after that call succeeds.
 */
#include "app/ReplayFolder.hpp"

#include <cstdlib>
#include <string>
#include <system_error>

namespace app {

ReplayFolder::ReplayFolder() {
    std::error_code ec;
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "fernwick-replay-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data()))
        path_ = pattern;
}

ReplayFolder::~ReplayFolder() {
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

} // namespace app
