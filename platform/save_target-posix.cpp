// Save targets on POSIX: a walk name by name through open folders, each name
// examined in the folder that holds it (fstatat without following links), so
// that a name swapped during the walk is seen as what it then is.
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include "platform/path_display.h"
#include "platform/save_target.h"

namespace vantrel {
namespace {

constexpr int kMaxLinks = 40;  // the kernel's own limit on links in one walk

// An open folder (an O_PATH descriptor), closed when let go.
class OpenFolder {
  public:
    explicit OpenFolder(int fd = -1) : fd_(fd) {}
    ~OpenFolder() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFolder(OpenFolder&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OpenFolder& operator=(OpenFolder&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int fd() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

  private:
    int fd_;
};

// The folder `name` in the folder `at`; never a link (O_DIRECTORY refuses
// the link that O_NOFOLLOW leaves unfollowed).
OpenFolder open_folder(int at, const char* name) {
    return OpenFolder(::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// True when the user can trust `entry`, held by `folder`: anything outside a
// sticky folder that every user may write to; inside one, only what belongs
// to the user or to the folder's owner.
bool trusted(const struct stat& folder, const struct stat& entry) {
    bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || entry.st_uid == ::geteuid() || entry.st_uid == folder.st_uid;
}

// Puts the names of `path` on `pending`, the first one last, for a walk that
// takes them from the back. Empty names stand for repeated or outer slashes.
void push_names(std::string_view path, std::vector<std::string>* pending) {
    std::vector<std::string> names;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        names.emplace_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    pending->insert(pending->end(), names.rbegin(), names.rend());
}

}  // namespace

SaveTarget examine_save_target(const std::string& path) {
    const SaveTarget unwalked{TargetStanding::kOpen, resolve_links(path)};
    std::string start = absolute_path(path);
    if (start.empty() || start.front() != '/') return unwalked;
    std::vector<std::string> pending;
    push_names(start, &pending);
    OpenFolder folder = open_folder(AT_FDCWD, "/");
    std::string at = "/";  // the folder reached, every link on the way followed
    int links = 0;
    while (folder.ok() && !pending.empty()) {
        std::string name = std::move(pending.back());
        pending.pop_back();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            folder = open_folder(folder.fd(), "..");
            at = folder_part(at);
            continue;
        }
        struct stat holder {
        }, entry{};
        if (::fstat(folder.fd(), &holder) != 0) break;
        bool last = pending.empty();
        std::string here = join_path(at, name);
        if (::fstatat(folder.fd(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            // A missing last name is the file that the save creates.
            if (last && errno == ENOENT) return {TargetStanding::kOpen, here};
            break;
        }
        if (S_ISLNK(entry.st_mode)) {
            if (!trusted(holder, entry)) return {TargetStanding::kForeignLink, here};
            char target[4096];
            ssize_t n = ::readlinkat(folder.fd(), name.c_str(), target, sizeof target);
            if (n <= 0 || static_cast<size_t>(n) == sizeof target || ++links > kMaxLinks) break;
            // The link leads on from the folder that holds it, or from the root.
            if (target[0] == '/') {
                folder = open_folder(AT_FDCWD, "/");
                at = "/";
            }
            push_names(std::string_view(target, static_cast<size_t>(n)), &pending);
            continue;
        }
        if (last) {
            return {trusted(holder, entry) ? TargetStanding::kOpen : TargetStanding::kForeignFile,
                    here};
        }
        folder = open_folder(folder.fd(), name.c_str());
        at = here;
    }
    return unwalked;
}

bool may_write_file(const std::string& path, Error* error) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
    if (error != nullptr) {
        error->not_found = errno == ENOENT;
        error->text = strerror(errno);
    }
    return false;
}

std::optional<unsigned> permissions_to_keep(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        return std::nullopt;
    }
    return static_cast<unsigned>(st.st_mode & 07777);
}

bool lies_below(const std::string& path, const std::vector<NodeId>& folders) {
    if (folders.empty()) return false;
    std::string holder = folder_part(path);
    OpenFolder folder(::open(holder.empty() ? "." : holder.c_str(),
                             O_PATH | O_DIRECTORY | O_CLOEXEC));
    // Up through ".." to the root, whose ".." is itself.
    struct stat st {};
    while (folder.ok() && ::fstat(folder.fd(), &st) == 0) {
        NodeId id{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
        if (std::find(folders.begin(), folders.end(), id) != folders.end()) return true;
        OpenFolder up(::openat(folder.fd(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat above {};
        if (!up.ok() || ::fstat(up.fd(), &above) != 0 ||
            (above.st_dev == st.st_dev && above.st_ino == st.st_ino)) {
            break;
        }
        folder = std::move(up);
    }
    return false;
}

}  // namespace vantrel
