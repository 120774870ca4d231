// Folder access on POSIX: names match byte for byte; kinds, sizes and times
// come from fstatat with links followed, contents from plain reads.
#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/fd_io-posix.h"
#include "platform/folder_access.h"

namespace vantrel {
namespace {

// Lists a folder, tells what its names lead to, and reads files that must still be as they were
// listed. OpenFolder::open collects the sorted names while holding the directory open, and kind_of
// then examines a name relative to that open directory and takes a snapshot of a regular file.
// Handing this snapshot to ListedFileReader ties the two steps together: it opens the file and
// refuses it if identity, size or modification time differ. Reads and facts then work on that one
// descriptor.
NodeId node_id(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

FileSnapshot snapshot(const struct stat& st) {
    return {node_id(st), static_cast<uint64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

}  // namespace

// Characters compare as unsigned bytes, the order that std::sort gives the names in open().
int compare_names(std::string_view a, std::string_view b) { return a.compare(b); }

bool names_ignore_case() { return false; }

struct OpenFolder::Handle {
    DIR* dir;
    // The names that the listing said are regular files or folders, in
    // name order: DT_REG or DT_DIR.
    std::vector<std::pair<std::string, PathKind>> listed = {};
    // Handle owns the directory stream; closing it also closes the descriptor that kind_of borrows
    // through dirfd.
    ~Handle() { ::closedir(dir); }
};

// Defaulted here because unique_ptr needs the complete Handle to delete it, and the header only
// declares that type.
OpenFolder::~OpenFolder() = default;
OpenFolder::OpenFolder(OpenFolder&&) noexcept = default;
OpenFolder& OpenFolder::operator=(OpenFolder&&) noexcept = default;

std::optional<OpenFolder> OpenFolder::open(const std::string& path, Error* error,
                                           bool keep_listed_kinds) {
    auto fail = [&](int err) -> std::optional<OpenFolder> {
        if (error != nullptr) *error = {err == ENOENT || err == ENOTDIR, strerror(err), path};
        return std::nullopt;
    };
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return fail(errno);
    OpenFolder folder;
    // Ownership passes on at once, so each later return closes the directory.
    folder.handle_.reset(new Handle{dir});
    struct stat st {};
    if (::fstat(::dirfd(dir), &st) != 0) return fail(errno);
    folder.id_ = node_id(st);
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared in each round because other calls in the loop may set it.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            // A listing that broke off is dropped whole, so a caller never takes missing names for
            // absent files.
            if (errno != 0) return fail(errno);
            break;
        }
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        folder.names_.emplace_back(name);
        // Links and entries of unknown type are left out; listed_kind answers kMissing for them,
        // which means "not told", not "absent".
        if (keep_listed_kinds && (entry->d_type == DT_REG || entry->d_type == DT_DIR)) {
            folder.handle_->listed.emplace_back(
                name, entry->d_type == DT_REG ? PathKind::kFile : PathKind::kFolder);
        }
    }
    std::sort(folder.names_.begin(), folder.names_.end());
    // listed_kind searches this by halving, which needs it ordered by name.
    std::sort(folder.handle_->listed.begin(), folder.handle_->listed.end());
    return folder;
}

PathKind OpenFolder::kind_of(const std::string& name, FileSnapshot* seen) const {
    struct stat st {};
    // Looking up from the open descriptor keeps working if the folder is renamed meanwhile. The
    // flag 0 means links are followed.
    if (::fstatat(::dirfd(handle_->dir), name.c_str(), &st, 0) != 0) return PathKind::kMissing;
    if (S_ISDIR(st.st_mode)) return PathKind::kFolder;
    // `seen` is written for a regular file only; for other kinds it keeps its old content.
    if (!S_ISREG(st.st_mode)) return PathKind::kOther;
    *seen = snapshot(st);
    return PathKind::kFile;
}

PathKind OpenFolder::listed_kind(const std::string& name) const {
    const auto& listed = handle_->listed;
    auto found = std::lower_bound(listed.begin(), listed.end(), name,
                                  [](const auto& entry, const std::string& n) { return entry.first < n; });
    // lower_bound gives the first name not less than the one sought: with "a" and "c" listed, "b"
    // lands on "c", so equality must be checked too.
    return found != listed.end() && found->first == name ? found->second : PathKind::kMissing;
}

ListedFileReader::ListedFileReader(const std::string& path, const std::optional<FileSnapshot>& seen,
                                   Error* error) {
    auto fail = [&](int err, const char* text) {
        if (error != nullptr) *error = {err == ENOENT || err == ENOTDIR, text, path};
    };
    // Non-blocking: a FIFO put where a file was must not stall the walk.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        fail(err, strerror(err));
        // `fd_` stays -1, by which is_open() tells the caller of the failure.
        return;
    }
    struct stat st {};
    const int err = ::fstat(fd, &st) != 0  ? errno
                    : S_ISDIR(st.st_mode)  ? EISDIR
                    : !S_ISREG(st.st_mode) ? EINVAL
                                           : 0;
    // A file replaced under the same name normally has another inode, and one edited in place
    // another time or size; either makes the snapshots differ.
    if (err != 0 || (seen && snapshot(st) != *seen)) {
        if (err != 0) {
            fail(err, strerror(err));
        } else {
            fail(0, "changed since it was listed");
        }
        ::close(fd);
        return;
    }
    // Set only after all checks have passed, so the destructor closes nothing that was already
    // closed above.
    fd_ = fd;
}

ListedFileReader::~ListedFileReader() {
    if (fd_ >= 0) ::close(static_cast<int>(fd_));
}

int64_t ListedFileReader::read(char* data, size_t size, Error* error) {
    const ssize_t n = read_full(static_cast<int>(fd_), data, size);
    if (n < 0 && error != nullptr) {
        // Copied before anything else can change errno. The path stays empty because the reader
        // does not keep it.
        const int err = errno;
        *error = {false, strerror(err), ""};
    }
    return n;
}

std::optional<FileSnapshot> ListedFileReader::facts() const {
    struct stat st {};
    // Asked anew on each call, so facts taken after reading can reveal a change made meanwhile.
    if (::fstat(static_cast<int>(fd_), &st) != 0) return std::nullopt;
    return snapshot(st);
}

}  // namespace vantrel
