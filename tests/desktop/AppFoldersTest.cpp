// Where a run keeps its save: the player's own folder, never one that other users share, and
// for a replay a private folder that goes away with the run.

#include "app/GameRun.hpp"
#include "app/ReplayFolder.hpp"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace app {
namespace {

// Sets an environment variable for one test, or unsets it (null), and restores it after.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_.empty() ? ::unsetenv(name_) : ::setenv(name_, old_.c_str(), 1); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::string old_;
};

TEST(AppDataFolder, FollowsXdgThenHome) {
    const ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
    EXPECT_EQ(default_data_folder(), std::filesystem::path("/srv/xdg/fernwick"));
    const ScopedEnv no_xdg("XDG_DATA_HOME", nullptr);
    const ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(default_data_folder(), std::filesystem::path("/home/player/.local/share/fernwick"));
}

TEST(AppDataFolder, WithoutHomeIsTheUsersOwnNeverTheSharedTemporaryFolder) {
    const ScopedEnv no_xdg("XDG_DATA_HOME", nullptr);
    const ScopedEnv no_home("HOME", nullptr);
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_TRUE(user && user->pw_dir);
    EXPECT_EQ(default_data_folder(),
              std::filesystem::path(user->pw_dir) / ".local" / "share" / "fernwick");
}

TEST(AppReplayFolder, IsPrivateAndGoesAwayWithTheRun) {
    std::filesystem::path path;
    {
        const ReplayFolder folder;
        path = folder.path();
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(std::filesystem::is_empty(path));
        const auto perms = std::filesystem::status(path).permissions();
        EXPECT_EQ(perms & std::filesystem::perms::others_all, std::filesystem::perms::none);
        std::ofstream(path / "brightfold_template_v56.txt") << "a save";
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace app
