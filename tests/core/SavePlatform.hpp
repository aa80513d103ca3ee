#pragma once

// The platform's own serializer, run with mono: the reference dump tool from tests/reference/ and
// our timing and writing tool, compiled with mcs into the build folder on first use.

#include "SaveTestFiles.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace core::test {

class PlatformSerializer {
  public:
    struct Result {
        int status = -1;
        std::string output; // standard output and error together
    };

    // The serializer, ready to run; null, with the reason in `why`, when it cannot be had.
    static const PlatformSerializer* get(std::string& why) {
        static std::string reason;
        static const PlatformSerializer serializer = prepare(reason);
        why = reason;
        return reason.empty() ? &serializer : nullptr;
    }

    // The JSON the platform's deserializer reads from `file`.
    [[nodiscard]] Result dump(const std::filesystem::path& file) const {
        return run("mono " + quote(dump_tool_) + " dump " + quote(file));
    }

    // The platform's stream for the record `json`, its list with item array `capacity` long.
    [[nodiscard]] Result write(const std::filesystem::path& json, const std::filesystem::path& out,
                               std::size_t capacity) const {
        return run("mono " + quote(write_tool_) + " write " + quote(json) + " " + quote(out) + " " +
                   std::to_string(capacity));
    }

    static Result run(const std::string& command) {
        Result result;
        FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
        if (pipe == nullptr) {
            result.output = "cannot start: " + command;
            return result;
        }
        char buffer[4096];
        std::size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            result.output.append(buffer, count);
        }
        const int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

  private:
    static std::string quote(const std::filesystem::path& path) {
        return "'" + path.string() + "'";
    }

    static PlatformSerializer prepare(std::string& why) {
        PlatformSerializer serializer;
        if (std::system("command -v mono >/dev/null 2>&1 && command -v mcs >/dev/null 2>&1") != 0) {
            why = "mono and mcs are not installed, so the platform's serializer cannot run "
                  "(apt-get install mono-mcs mono-runtime)";
            return serializer;
        }
        const std::filesystem::path folder = tools_folder();
        serializer.dump_tool_ = folder / "SaveFixtures.exe";
        serializer.write_tool_ = folder / "SaveBench.exe";
        why =
            compile(reference_dir() / "tools" / "nrbf" / "SaveFixtures.cs", serializer.dump_tool_);
        if (why.empty()) {
            why = compile(std::filesystem::path(FW_TOOLS_DIR) / "nrbf-bench" / "SaveBench.cs",
                          serializer.write_tool_);
        }
        return serializer;
    }

    // Beside the test program, so that each build folder has its own copy.
    static std::filesystem::path tools_folder() {
        std::error_code error;
        const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
        const auto folder =
            (error ? std::filesystem::temp_directory_path() : program.parent_path()) / "nrbf-tools";
        std::filesystem::create_directories(folder);
        return folder;
    }

    // Compiles unless the program is newer than its source. Test processes run side by side,
    // so each compiles to a name of its own and renames the result into place.
    static std::string compile(const std::filesystem::path& source,
                               const std::filesystem::path& program) {
        std::error_code error;
        if (std::filesystem::exists(program, error) &&
            std::filesystem::last_write_time(program, error) >=
                std::filesystem::last_write_time(source, error)) {
            return {};
        }
        const std::filesystem::path own = program.string() + "." + std::to_string(::getpid());
        const Result built = run("mcs -nologo -out:" + quote(own) + " " + quote(source));
        if (built.status != 0) {
            return "mcs could not compile " + source.string() + ": " + built.output;
        }
        std::filesystem::rename(own, program, error);
        return error ? "cannot place " + program.string() + ": " + error.message() : std::string();
    }

    std::filesystem::path dump_tool_;
    std::filesystem::path write_tool_;
};

} // namespace core::test
