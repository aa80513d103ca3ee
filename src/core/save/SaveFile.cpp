#include "core/save/SaveFile.hpp"

#include "core/save/NrbfReader.hpp"
#include "core/save/NrbfWriter.hpp"
#include "core/save/SaveError.hpp"
#include "core/save/WriteAll.hpp"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace core {

namespace {

std::string last_error() {
    return std::generic_category().message(errno);
}

// Owns one open file descriptor.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool is_open() const { return fd_ >= 0; }
    // Closes now, so that a failing close (a lost write on some file systems) is seen.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool read_all(int fd, std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (count == 0) {
            bytes.resize(done); // the file shrank while we read it
            return true;
        }
        if (count < 0 && errno != EINTR) {
            return false;
        }
        done += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    return true;
}

// Makes the renames themselves durable. Best effort: some file systems (the browser's among
// them) cannot open or flush a folder, and the new file is in place either way.
void sync_folder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_CLOEXEC));
    if (descriptor.is_open()) {
        ::fsync(descriptor.get());
    }
}

constexpr std::string_view temporary_suffix = ".tmp";
constexpr std::string_view previous_suffix = ".previous";

// "<pid>-<count>", the part of a temporary file's name that tells whose it is.
std::string writer_tag() {
    static std::atomic<unsigned long> count{0};
    return std::to_string(::getpid()) + "-" + std::to_string(++count);
}

// The process that wrote the temporary file `name` (after the save's own name and a dot), or
// 0 when the name is not one of ours.
pid_t writer_of(std::string_view name) {
    if (name.size() <= temporary_suffix.size() ||
        name.substr(name.size() - temporary_suffix.size()) != temporary_suffix) {
        return 0;
    }
    name.remove_suffix(temporary_suffix.size());
    if (name.rfind(previous_suffix.substr(1), 0) == 0) {
        name.remove_prefix(previous_suffix.size());
    }
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    return error == std::errc() && end != name.data() + name.size() && *end == '-' ? pid : 0;
}

bool is_running(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

SaveFile SaveFile::in_folder(const std::filesystem::path& folder, std::string_view game_name) {
    return SaveFile(folder / (std::string(game_name) + ".txt"));
}

bool SaveFile::exists() const {
    std::error_code error;
    return std::filesystem::exists(path_, error);
}

SaveFile SaveFile::previous() const {
    return SaveFile(path_.string() + std::string(previous_suffix));
}

SaveData SaveFile::read() const {
    const std::vector<std::uint8_t> bytes = read_bytes();
    try {
        return NrbfReader::read(bytes);
    } catch (const SaveError& error) {
        throw SaveError("save file " + path_.string() + ": " + error.what(), "the save is damaged");
    }
}

void SaveFile::write(const SaveData& data) const {
    write_bytes(NrbfWriter::write(data));
}

bool SaveFile::remove() const {
    std::error_code error;
    const bool removed = std::filesystem::remove(path_, error);
    if (error) {
        fail("cannot be deleted", error.message());
    }
    return removed;
}

void SaveFile::remove_stale_temporaries() const {
    const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : ".";
    const std::string prefix = path_.filename().string() + ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) {
            continue;
        }
        const pid_t writer = writer_of(std::string_view(name).substr(prefix.size()));
        if (writer > 0 && !is_running(writer)) {
            ::unlink(entry.path().c_str());
        }
    }
}

std::vector<std::uint8_t> SaveFile::read_bytes() const {
    // The type is checked before opening: opening a pipe for reading waits for a writer.
    struct stat status {};
    if (::stat(path_.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            fail("does not exist", "");
        }
        fail("cannot be examined", last_error());
    }
    if (!S_ISREG(status.st_mode)) {
        fail("is not a regular file", "");
    }
    // Non-blocking as well, in case something else took its place since.
    Descriptor descriptor(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!descriptor.is_open()) {
        fail("cannot be opened", last_error());
    }
    if (::fstat(descriptor.get(), &status) != 0) {
        fail("cannot be examined", last_error());
    }
    if (!S_ISREG(status.st_mode)) {
        fail("is not a regular file", "");
    }
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > max_size) {
        fail("holds " + std::to_string(size) + " bytes, more than any save (" +
                 std::to_string(max_size) + ")",
             "");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!read_all(descriptor.get(), bytes)) {
        fail("cannot be read", last_error());
    }
    return bytes;
}

std::filesystem::path SaveFile::temporary_path() const {
    return path_.string() + "." + writer_tag() + std::string(temporary_suffix);
}

void SaveFile::write_bytes(const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path temporary = temporary_path();
    // O_EXCL: a file or link already there under this name is never written through.
    Descriptor descriptor(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!descriptor.is_open()) {
        fail("cannot create the temporary file " + temporary.string(), last_error());
    }
    const bool written = write_all(descriptor.get(), bytes.data(), bytes.size()) &&
                         ::fsync(descriptor.get()) == 0 && descriptor.close();
    if (!written) {
        const std::string reason = last_error();
        ::unlink(temporary.c_str());
        fail("cannot write the temporary file " + temporary.string(), reason);
    }
    keep_as_previous();
    if (::rename(temporary.c_str(), path_.c_str()) != 0) {
        const std::string reason = last_error();
        ::unlink(temporary.c_str());
        fail("cannot replace the old file", reason);
    }
    sync_folder(path_);
}

// The old save becomes the previous generation without ever leaving the save's own name
// empty: a second name is linked to it and renamed into place. Where links are not offered
// (the browser's file system answers EMLINK, and nothing there can interrupt a write), the
// old file is moved.
// Best effort: without a previous generation the new save is still written.
void SaveFile::keep_as_previous() const {
    struct stat status {};
    if (::lstat(path_.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return;
    }
    const std::filesystem::path kept = previous().path();
    const std::filesystem::path link =
        kept.string() + "." + writer_tag() + std::string(temporary_suffix);
    if (::link(path_.c_str(), link.c_str()) == 0) {
        if (::rename(link.c_str(), kept.c_str()) != 0) {
            ::unlink(link.c_str());
        }
        return;
    }
    if (errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP || errno == EMLINK) {
        ::rename(path_.c_str(), kept.c_str());
    }
}

void SaveFile::fail(const std::string& what, const std::string& reason) const {
    std::string message = "save file " + path_.string() + ": " + what;
    if (!reason.empty()) {
        message += ": " + reason;
    }
    throw SaveError(message, reason.empty() ? what : reason);
}

} // namespace core
