// Folder comparison on POSIX: names match byte for byte, kinds, sizes and
// times come from fstatat with links followed, contents from plain reads.
#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <memory>

#include "platform/folder_compare.h"
#include "platform/path_display.h"

namespace vantrel {
namespace {

constexpr size_t kChunk = 128 * 1024;

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

class FileHandle {
  public:
    explicit FileHandle(const std::string& path)
        // Non-blocking: a FIFO put where a file was must not stall the walk.
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

bool is_ignored(std::string_view name) {
    return std::find(std::begin(kIgnoredNames), std::end(kIgnoredNames), name) !=
           std::end(kIgnoredNames);
}

NodeId node_id(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

FileSnapshot snapshot(const struct stat& st) {
    return {node_id(st), static_cast<uint64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

std::string join(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

// One folder, open and read to its end, its names in byte order.
struct Side {
    DirHandle dir;
    NodeId id;
    std::vector<std::string> names;
};

bool read_folder(const std::string& path, const std::vector<ExcludedName>& excluded, Side* side,
                 FolderError* error) {
    auto fail = [&](int err) {
        if (error != nullptr) *error = {path, strerror(err)};
        return false;
    };
    side->dir.reset(::opendir(path.c_str()));
    if (!side->dir) return fail(errno);
    struct stat st {};
    if (::fstat(::dirfd(side->dir.get()), &st) != 0) return fail(errno);
    side->id = node_id(st);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(side->dir.get());
        if (entry == nullptr) {
            if (errno != 0) return fail(errno);
            break;
        }
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || is_ignored(name)) continue;
        if (std::any_of(excluded.begin(), excluded.end(), [&](const ExcludedName& e) {
                return e.folder == side->id && e.name == name;
            })) {
            continue;
        }
        side->names.emplace_back(name);
    }
    std::sort(side->names.begin(), side->names.end());
    return true;
}

// What `name` in `side` leads to, links followed; kMissing when that cannot
// be read (a link that leads nowhere, an entry gone since the listing).
PathKind kind_in(const Side& side, const std::string& name, struct stat* st) {
    if (::fstatat(::dirfd(side.dir.get()), name.c_str(), st, 0) != 0) return PathKind::kMissing;
    if (S_ISREG(st->st_mode)) return PathKind::kFile;
    if (S_ISDIR(st->st_mode)) return PathKind::kFolder;
    return PathKind::kOther;
}

// Reads exactly `size` bytes unless the file ends or fails first; returns
// how many were read, or -1 on a failure.
ssize_t read_full(int fd, char* data, size_t size) {
    size_t have = 0;
    while (have < size) {
        ssize_t n = ::read(fd, data + have, size - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(have);
}

// True when `file` is open and still the regular file that `seen` describes.
bool open_as_seen(const FileHandle& file, const FileSnapshot& seen) {
    struct stat st {};
    return file.fd() >= 0 && ::fstat(file.fd(), &st) == 0 && S_ISREG(st.st_mode) &&
           snapshot(st) == seen;
}

}  // namespace

std::optional<ExcludedName> excluded_name_of(const std::string& path) {
    std::string folder = folder_part(path);
    if (folder.empty()) folder = ".";
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
    return ExcludedName{node_id(st), base_name(path)};
}

std::optional<FolderListing> list_folder_pair(const std::string& left, const std::string& right,
                                              FolderError* error,
                                              const std::vector<ExcludedName>& excluded) {
    Side l, r;
    if (!read_folder(left, excluded, &l, error) || !read_folder(right, excluded, &r, error)) {
        return std::nullopt;
    }

    FolderListing listing;
    listing.left = left;
    listing.right = right;
    listing.left_id = l.id;
    listing.right_id = r.id;
    size_t i = 0, j = 0;
    while (i < l.names.size() || j < r.names.size()) {
        if (j == r.names.size() || (i < l.names.size() && l.names[i] < r.names[j])) {
            listing.left_only.push_back(std::move(l.names[i++]));
        } else if (i == l.names.size() || r.names[j] < l.names[i]) {
            listing.right_only.push_back(std::move(r.names[j++]));
        } else {
            std::string& name = l.names[i];
            struct stat ls {
            }, rs{};
            PathKind lk = kind_in(l, name, &ls);
            PathKind rk = kind_in(r, name, &rs);
            if (lk == PathKind::kFile && rk == PathKind::kFile) {
                listing.common_files.push_back({std::move(name), snapshot(ls), snapshot(rs)});
            } else if (lk == PathKind::kFolder && rk == PathKind::kFolder) {
                listing.common_folders.push_back(std::move(name));
            } else {
                listing.mismatched.push_back({std::move(name), lk, rk});
            }
            ++i;
            ++j;
        }
    }
    return listing;
}

FileVerdict compare_listed_file(const FolderListing& listing, const CommonFile& file) {
    if (file.left.size != file.right.size) return FileVerdict::kDiffer;

    FileHandle a(join(listing.left, file.name));
    FileHandle b(join(listing.right, file.name));
    if (!open_as_seen(a, file.left) || !open_as_seen(b, file.right)) {
        return FileVerdict::kNotComparable;
    }
    // Sized to the file and left uninitialised: most files are small, and
    // clearing a full chunk per pair would cost more than reading them.
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(file.left.size, kChunk)) + 1;
    auto buffer = std::make_unique_for_overwrite<char[]>(2 * chunk);
    char* da = buffer.get();
    char* db = da + chunk;
    for (uint64_t rest = file.left.size; rest > 0;) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(rest, kChunk));
        // A short read means the file shrank since it was listed.
        if (read_full(a.fd(), da, want) != static_cast<ssize_t>(want) ||
            read_full(b.fd(), db, want) != static_cast<ssize_t>(want)) {
            return FileVerdict::kNotComparable;
        }
        if (memcmp(da, db, want) != 0) return FileVerdict::kDiffer;
        rest -= want;
    }
    // Anything past the listed size means the file grew meanwhile.
    if (read_full(a.fd(), da, 1) != 0 || read_full(b.fd(), db, 1) != 0) {
        return FileVerdict::kNotComparable;
    }
    return FileVerdict::kEqual;
}

}  // namespace vantrel
