// The user's state folder on POSIX: found from the environment or the user
// database, created private to the user.
#include "platform/state_folder-posix.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vantrel {
namespace {

// Works out the state folder's path as text, and creates it in a separate call; callers must rule
// out the empty path in between.
constexpr const char* kKeyFolder = "quellan/vantrel";

std::string home_folder() {
    const char* home = getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    // A user without an entry gives 0 with found null, so both are tested. pw_dir may point into
    // buffer; returning a std::string copies it in time.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return "";
}

}  // namespace

std::string state_folder() {
    std::string base;
    const char* state = getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        base = state;
    } else {
        base = home_folder();
        if (base.empty()) return "";
        if (base.back() != '/') base += '/';
        base += ".local/state";
    }
    if (base.back() != '/') base += '/';
    return base + kKeyFolder;
}

bool make_private_folders(const std::string& folder) {
    // Starts at 1 to skip the root slash: "/a/b" makes "/a", then "/a/b" once find() returns npos.
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (end == std::string::npos) break;
    }
    // mkdir() also reports EEXIST for a plain file, so the end result is checked.
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

}  // namespace vantrel
