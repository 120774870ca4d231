// The locked file on POSIX: flock on an O_APPEND descriptor of a regular file
// that only the user may read, opened without following a link.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fd_io-posix.h"
#include "platform/locked_file.h"

namespace vantrel {

std::optional<LockedFile> LockedFile::open(const std::string& path) {
    // A rotation renames the file under its lock; whoever waited for that
    // lock then holds a file that the path no longer names, and tries again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A link in the file's place is refused, and so is a FIFO or a
        // device, opened without waiting and let go unread.
        int fd = ::open(path.c_str(),
                        O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0) return std::nullopt;
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return std::nullopt;
        }
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked != 0 || ::fstat(fd, &held) != 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino) {
            return LockedFile(
                fd, {static_cast<uint64_t>(held.st_dev), static_cast<uint64_t>(held.st_ino)},
                static_cast<uint64_t>(held.st_size));
        }
        ::close(fd);
    }
    return std::nullopt;
}

LockedFile::~LockedFile() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

LockedFile::LockedFile(LockedFile&& other) noexcept
    : fd_(other.fd_), id_(other.id_), size_(other.size_) {
    other.fd_ = -1;
}

std::optional<std::string> LockedFile::read_all() {
    std::string data;
    if (::lseek(fd_, 0, SEEK_SET) != 0 ||
        !read_rest(fd_, &data, static_cast<size_t>(-1) / 2, static_cast<size_t>(size_))) {
        return std::nullopt;
    }
    return data;
}

bool LockedFile::append(const std::string& data) {
    bool ok = write_all(fd_, data);
    // Even a part written before a failure is part of the file's size.
    off_t now = ::lseek(fd_, 0, SEEK_END);
    if (now >= 0) size_ = static_cast<uint64_t>(now);
    return ok;
}

}  // namespace vantrel
