// Test support on POSIX.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tests/test_support.h"

namespace vantrel::testing {

std::string make_temp_folder(const std::string& prefix) {
    // mkdtemp replaces the six X's in place, so the template must be a writable string, and it
    // holds the finished name afterwards.
    std::string templ = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    return ::mkdtemp(templ.data()) != nullptr ? templ : "";
}

void set_env(const char* name, const char* value) {
    if (value != nullptr) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

bool set_modified_time(const std::string& path, int64_t ns) {
    // The first entry is the access time, left as it is; the second is the modification time,
    // split into seconds and the rest: 1'500'000'000 gives 1 s and 500'000'000 ns.
    struct timespec times[2] = {{0, UTIME_OMIT},
                                {static_cast<time_t>(ns / 1'000'000'000), ns % 1'000'000'000}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool make_fifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

std::optional<UnreadableFile> unreadable_file() {
    // This process's memory read from offset 0, which is never mapped.
    return UnreadableFile{"/proc/self/mem", std::strerror(EIO)};
}

bool set_mode(const std::string& path, unsigned mode) {
    return ::chmod(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

// The effective user counts, since file permissions are checked against it.
bool is_superuser() { return ::geteuid() == 0; }

bool is_executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

long process_id() { return static_cast<long>(::getpid()); }

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    // The old value is copied before set_env, which may invalidate the pointer from getenv. `old_`
    // stays empty for an unset variable, which differs from one set to "".
    if (old != nullptr) old_ = old;
    set_env(name, value);
}

ScopedEnv::~ScopedEnv() { set_env(name_.c_str(), old_ ? old_->c_str() : nullptr); }

}  // namespace vantrel::testing
