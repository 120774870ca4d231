// The per-user store on POSIX systems: $XDG_STATE_HOME (else
// $HOME/.local/state)/quellan/vantrel/value, replaced whole through a
// temporary file and a rename, with an flock()ed lock file beside it.
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/fd_io-posix.h"
#include "platform/state_folder-posix.h"
#include "platform/user_store.h"

namespace vantrel {
namespace {

constexpr const char* kValueName = "value";
constexpr const char* kLockName = "value.lock";

void set_error(Error* error, int err) {
    if (error == nullptr) return;
    error->not_found = err == ENOENT;
    error->text = strerror(err);
}

}  // namespace

std::string user_store_location() {
    std::string folder = state_folder();
    return folder.empty() ? "" : folder + "/" + kValueName;
}

std::optional<std::string> read_user_value(Error* error) {
    std::string folder = state_folder();
    if (folder.empty()) {
        set_error(error, ENOENT);
        return std::nullopt;
    }
    int fd = ::open((folder + "/" + kValueName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        set_error(error, errno);
        return std::nullopt;
    }
    std::string value;
    if (!read_rest(fd, &value)) {
        set_error(error, errno);
        ::close(fd);
        return std::nullopt;
    }
    ::close(fd);
    return value;
}

bool write_user_value(std::string_view value, Error* error) {
    std::string folder = state_folder();
    if (folder.empty()) {
        set_error(error, ENOENT);
        return false;
    }
    if (!make_private_folders(folder)) {
        set_error(error, errno);
        return false;
    }
    std::string temp = folder + "/." + kValueName + "-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        set_error(error, errno);
        return false;
    }
    // The data reaches the disk before the rename publishes it, so that even
    // a power cut leaves the old value or the new one.
    bool ok = write_all(fd, value) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), (folder + "/" + kValueName).c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        set_error(error, err);
    }
    return ok;
}

UserStoreLock::UserStoreLock(std::chrono::milliseconds patience) {
    std::string folder = state_folder();
    if (folder.empty() || !make_private_folders(folder)) return;
    int fd = ::open((folder + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // Polled rather than blocking so that a holder that hangs (a stopped
    // process) delays the others by `patience` at most.
    auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool busy = errno == EWOULDBLOCK || errno == EINTR;
        if (!busy || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    handle_ = fd;
}

UserStoreLock::~UserStoreLock() {
    // Closing the only descriptor of the open file lets go of the lock.
    if (held()) ::close(static_cast<int>(handle_));
}

}  // namespace vantrel
