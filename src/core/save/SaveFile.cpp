#include "core/save/SaveFile.hpp"

#include "core/save/NrbfReader.hpp"
#include "core/save/NrbfWriter.hpp"
#include "core/save/SaveError.hpp"

#include <cerrno>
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

bool write_all(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno != EINTR) {
            return false;
        }
        written += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    return true;
}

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

// Makes the rename itself durable. Best effort: some file systems (the browser's among them)
// cannot open or flush a folder, and the new file is in place either way.
void sync_folder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_CLOEXEC));
    if (descriptor.is_open()) {
        ::fsync(descriptor.get());
    }
}

} // namespace

SaveFile SaveFile::in_folder(const std::filesystem::path& folder, std::string_view game_name) {
    return SaveFile(folder / (std::string(game_name) + ".txt"));
}

bool SaveFile::exists() const {
    std::error_code error;
    return std::filesystem::exists(path_, error);
}

SaveData SaveFile::read() const {
    const std::vector<std::uint8_t> bytes = read_bytes();
    try {
        return NrbfReader::read(bytes);
    } catch (const SaveError& error) {
        fail(error.what());
    }
}

void SaveFile::write(const SaveData& data) const {
    write_bytes(NrbfWriter::write(data));
}

bool SaveFile::remove() const {
    std::error_code error;
    const bool removed = std::filesystem::remove(path_, error);
    if (error) {
        fail("cannot be deleted: " + error.message());
    }
    return removed;
}

std::vector<std::uint8_t> SaveFile::read_bytes() const {
    Descriptor descriptor(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    if (!descriptor.is_open()) {
        fail(errno == ENOENT ? std::string("does not exist") : "cannot be opened: " + last_error());
    }
    struct stat status {};
    if (::fstat(descriptor.get(), &status) != 0) {
        fail("cannot be examined: " + last_error());
    }
    if (!S_ISREG(status.st_mode)) {
        fail("is not a regular file");
    }
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > max_size) {
        fail("holds " + std::to_string(size) + " bytes, more than any save (" +
             std::to_string(max_size) + ")");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!read_all(descriptor.get(), bytes)) {
        fail("cannot be read: " + last_error());
    }
    return bytes;
}

void SaveFile::write_bytes(const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path temporary = path_.string() + ".tmp";
    // A stale temporary file from an interrupted save is replaced, never followed as a link.
    ::unlink(temporary.c_str());
    Descriptor descriptor(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!descriptor.is_open()) {
        fail("cannot create the temporary file " + temporary.string() + ": " + last_error());
    }
    const bool written =
        write_all(descriptor.get(), bytes) && ::fsync(descriptor.get()) == 0 && descriptor.close();
    if (!written) {
        const std::string reason = last_error();
        ::unlink(temporary.c_str());
        fail("cannot write the temporary file " + temporary.string() + ": " + reason);
    }
    if (::rename(temporary.c_str(), path_.c_str()) != 0) {
        const std::string reason = last_error();
        ::unlink(temporary.c_str());
        fail("cannot replace the old file: " + reason);
    }
    sync_folder(path_);
}

void SaveFile::fail(const std::string& reason) const {
    throw SaveError("save file " + path_.string() + ": " + reason);
}

} // namespace core
