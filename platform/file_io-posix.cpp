// File access on POSIX: plain open/read/write so that errors keep their errno text.
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fd_io-posix.h"
#include "platform/file_io.h"
#include "platform/path_display.h"

namespace vantrel {
namespace {

// Turns the POSIX file calls into functions that report failure as a value: an empty optional,
// false, or an enum. Both readers follow one path: open_regular admits only a regular file,
// read_rest fills a string from the descriptor, and errno is saved before the descriptor is
// closed. Where the caller passed an Error, set_error translates the saved number into it. Nothing
// is kept between calls, so the functions need no order among themselves.
void set_error(Error* error, int err) {
    if (error == nullptr) return;
    // ENOTDIR counts as not found too: for "a.txt/b" with a.txt a plain file, nothing can exist at
    // that path.
    error->not_found = (err == ENOENT || err == ENOTDIR);
    error->text = strerror(err);
}

// Opens `path` for reading if it is a regular file. Non-blocking, so that a
// FIFO or device never stalls the caller; `err` gets the reason otherwise.
int open_regular(const std::string& path, struct stat* st, int* err) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *err = errno;
        return -1;
    }
    *err = ::fstat(fd, st) != 0    ? errno
           : S_ISDIR(st->st_mode)  ? EISDIR
           : !S_ISREG(st->st_mode) ? EINVAL
                                   : 0;
    // The checks ran on the open descriptor, not on the path, so the file approved is the very one
    // that gets read. The reason already sits in `err`, out of reach of whatever close does to
    // errno.
    if (*err != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<std::string> read_file(const std::string& path, Error* error) {
    struct stat st {};
    int err = 0;
    int fd = open_regular(path, &st, &err);
    if (fd < 0) {
        set_error(error, err);
        return std::nullopt;
    }
    std::string data;
    // The size is a hint only: the file may grow or shrink while it is read.
    bool ok = read_rest(fd, &data, static_cast<size_t>(-1) / 2, static_cast<size_t>(st.st_size));
    // Saved before close, which may overwrite errno. The value means something only when `ok` is
    // false.
    err = errno;
    ::close(fd);
    if (!ok) {
        set_error(error, err);
        return std::nullopt;
    }
    return data;
}

std::optional<std::string> read_file_prefix(const std::string& path, size_t size, Error* error) {
    struct stat st {};
    int err = 0;
    int fd = open_regular(path, &st, &err);
    if (fd < 0) {
        set_error(error, err);
        return std::nullopt;
    }
    std::string data;
    // `size` is both the limit and the expected length, so the file's own size plays no part; a
    // shorter file is no failure.
    bool ok = read_rest(fd, &data, size, size);
    err = errno;
    ::close(fd);
    if (!ok) {
        set_error(error, err);
        return std::nullopt;
    }
    return data;
}

bool sync_file(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool rename_replacing(const std::string& from, const std::string& to, Error* error) {
    // rename swaps the name in one step: others see either the old file at `to` or the new one. It
    // cannot cross file systems.
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    set_error(error, errno);
    return false;
}

CreateOutcome create_exclusive(const std::string& path) {
    // O_EXCL with O_CREAT makes the check and the creation one step, so of two callers racing for
    // a path only one gets kCreated. A symbolic link there counts as existing even if it leads
    // nowhere.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno == EEXIST ? CreateOutcome::kExists : CreateOutcome::kFailed;
    ::close(fd);
    return CreateOutcome::kCreated;
}

std::optional<std::string> create_unique_file(const std::string& folder, const std::string& prefix,
                                              Error* error) {
    std::string templ = join_path(folder, prefix + "XXXXXX");
    // The six X's are overwritten in place, so `templ` holds the real path afterwards and is what
    // gets returned.
    int fd = ::mkostemp(templ.data(), O_CLOEXEC);
    if (fd < 0) {
        set_error(error, errno);
        return std::nullopt;
    }
    // mkstemp creates the file 0600; a report is an ordinary document.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    return templ;
}

// unlink removes a symbolic link itself, not the file it leads to.
bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

PathInfo path_info(const std::string& path) {
    struct stat st {};
    PathInfo info;
    // Whatever the reason stat fails, the untouched PathInfo reports kMissing.
    if (::stat(path.c_str(), &st) != 0) return info;
    info.kind = S_ISREG(st.st_mode)   ? PathKind::kFile
                : S_ISDIR(st.st_mode) ? PathKind::kFolder
                                      : PathKind::kOther;
    info.id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    // Drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes 0644.
    info.permissions = st.st_mode & 07777;
    info.size = static_cast<uint64_t>(st.st_size);
    // Widened before multiplying, so that a narrower time_t cannot overflow.
    info.modified_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return info;
}

std::string resolve_links(const std::string& path) {
    std::string at = path;
    char target[4096];
    for (int hop = 0; hop < 40; ++hop) {  // the kernel's own limit on a chain
        ssize_t n = ::readlink(at.c_str(), target, sizeof target);
        // readlink fails on anything but a link, which ends the chain normally. A full buffer may
        // hold a cut-off text, so the walk stops at that link instead of following half a path.
        if (n <= 0 || static_cast<size_t>(n) == sizeof target) break;
        std::string next(target, static_cast<size_t>(n));
        // A relative link leads on from the folder that holds it.
        if (next.front() != '/' && at.find('/') != std::string::npos) {
            // From "x/link" holding "y", the part up to the last slash, "x/", gives "x/y".
            next = at.substr(0, at.rfind('/') + 1) + next;
        }
        at = next;
    }
    return at;
}

std::optional<std::string> read_link_text(const std::string& path, int64_t* modified_ns) {
    if (modified_ns != nullptr) {
        struct stat st {};
        // lstat examines the link itself; stat would give the time of the file it leads to.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
        *modified_ns = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
    }
    std::string target(256, '\0');
    for (;;) {
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return std::nullopt;
        // readlink does not tell when it cuts a text short, so only a count below the buffer size
        // proves it complete. A text of exactly 256 bytes is read again with 512.
        if (static_cast<size_t>(n) < target.size()) {
            target.resize(static_cast<size_t>(n));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

bool set_permissions(const std::string& to, unsigned permissions) {
    return ::chmod(to.c_str(), static_cast<mode_t>(permissions)) == 0;
}

std::string absolute_path(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    std::string cwd(4096, '\0');
    while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
        // ERANGE alone means the buffer was too small; other failures, such as a deleted current
        // folder, leave the path as given.
        if (errno != ERANGE) return path;
        cwd.resize(cwd.size() * 2);
    }
    cwd.resize(strlen(cwd.c_str()));
    return join_path(cwd, path);
}

PathKind path_kind(const std::string& path) { return path_info(path).kind; }

}  // namespace vantrel
