// File access on POSIX: plain open/read/write so that errors keep their errno text.
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_io.h"

namespace vantrel {
namespace {

void set_error(FileError* error, int err) {
    if (error == nullptr) return;
    error->not_found = (err == ENOENT || err == ENOTDIR);
    error->text = strerror(err);
}

bool write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reads until `limit` bytes or the end of the file. `expected` is the size
// the file is thought to have: the buffer starts one byte larger, so that a
// file of that size is read with one allocation and the end is seen at once.
bool read_up_to(int fd, size_t limit, size_t expected, std::string* out) {
    out->resize(std::min(limit, expected + 1));
    size_t have = 0;
    while (have < limit) {
        if (have == out->size()) out->resize(std::min(limit, std::max<size_t>(have * 2, 4096)));
        ssize_t n = ::read(fd, out->data() + have, out->size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    out->resize(have);
    return true;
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
    if (*err != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<std::string> read_file(const std::string& path, FileError* error) {
    struct stat st {};
    int err = 0;
    int fd = open_regular(path, &st, &err);
    if (fd < 0) {
        set_error(error, err);
        return std::nullopt;
    }
    std::string data;
    // The size is a hint only: the file may grow or shrink while it is read.
    bool ok = read_up_to(fd, static_cast<size_t>(-1) / 2, static_cast<size_t>(st.st_size), &data);
    err = errno;
    ::close(fd);
    if (!ok) {
        set_error(error, err);
        return std::nullopt;
    }
    return data;
}

std::optional<std::string> read_file_prefix(const std::string& path, size_t size) {
    struct stat st {};
    int err = 0;
    int fd = open_regular(path, &st, &err);
    if (fd < 0) return std::nullopt;
    std::string data;
    bool ok = read_up_to(fd, size, size, &data);
    ::close(fd);
    if (!ok) return std::nullopt;
    return data;
}

bool append_to_file(const std::string& path, const std::string& data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write_all(fd, data.data(), data.size());
    return ::close(fd) == 0 && ok;
}

bool rename_replacing(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool create_exclusive(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::optional<std::string> create_unique_file(const std::string& folder, const std::string& prefix,
                                              FileError* error) {
    std::string templ = folder;
    if (!templ.empty() && templ.back() != '/') templ += '/';
    templ += prefix + "XXXXXX";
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

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::string absolute_path(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    std::string cwd(4096, '\0');
    while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
        if (errno != ERANGE) return path;
        cwd.resize(cwd.size() * 2);
    }
    cwd.resize(strlen(cwd.c_str()));
    if (cwd.back() != '/') cwd += '/';
    return cwd + path;
}

PathKind path_kind(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return PathKind::kMissing;
    if (S_ISREG(st.st_mode)) return PathKind::kFile;
    if (S_ISDIR(st.st_mode)) return PathKind::kFolder;
    return PathKind::kOther;
}

std::optional<unsigned long long> file_size(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<unsigned long long>(st.st_size);
}

}  // namespace vantrel
