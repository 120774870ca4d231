// Whole-file reads, renames, exclusive creation and examination of files.
// Failures come back as values, with an Error where the caller wants one.
#ifndef VANTREL_PLATFORM_FILE_IO_H_
#define VANTREL_PLATFORM_FILE_IO_H_

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/error.h"

namespace vantrel {

// Which file or folder a path leads to on this machine (device and inode on
// POSIX); two paths with equal ids name the same thing.
struct NodeId {
    uint64_t device = 0;
    uint64_t index = 0;
    auto operator<=>(const NodeId&) const = default;
};

// kMissing: nothing can be examined at the path (it does not exist, a link
// leads nowhere, or a folder on the way cannot be searched).
enum class PathKind { kMissing, kFile, kFolder, kOther };

// Reads the whole file. Anything but a regular file is refused unopened or
// unread (never waited on).
std::optional<std::string> read_file(const std::string& path, Error* error = nullptr);

// Reads up to `size` bytes from the start of the file, refusing what
// read_file refuses.
std::optional<std::string> read_file_prefix(const std::string& path, size_t size,
                                            Error* error = nullptr);

// Flushes the file's data to its storage.
bool sync_file(const std::string& path);

// Renames `from` to `to`, replacing a file that exists at `to`.
bool rename_replacing(const std::string& from, const std::string& to, Error* error = nullptr);

enum class CreateOutcome { kCreated, kExists, kFailed };

// Creates an empty file at `path` unless anything exists there.
CreateOutcome create_exclusive(const std::string& path);

// Creates a new, empty, uniquely named file in `folder` whose name starts
// with `prefix`; returns its path.
std::optional<std::string> create_unique_file(const std::string& folder, const std::string& prefix,
                                              Error* error = nullptr);

bool remove_file(const std::string& path);

// What a path leads to, links followed.
struct PathInfo {
    PathKind kind = PathKind::kMissing;
    NodeId id;                 // for kFile, kFolder and kOther
    unsigned permissions = 0;  // the permission bits
    uint64_t size = 0;
    int64_t modified_ns = 0;  // modification time, nanoseconds since the epoch
};
PathInfo path_info(const std::string& path);

// The path that a chain of symbolic links starting at `path` ends at (which
// need not exist); `path` itself when it is no link.
std::string resolve_links(const std::string& path);

// The text of the symbolic link at `path` (where it leads, as written, not
// followed), and with `modified_ns` the link's own modification time;
// nothing when `path` is no symbolic link. On Windows nothing: git there
// writes a link of a commit as a file holding its text.
std::optional<std::string> read_link_text(const std::string& path,
                                          int64_t* modified_ns = nullptr);

// Gives the file `to` the permission bits `permissions`.
bool set_permissions(const std::string& to, unsigned permissions);

// `path` made absolute against the current folder, as text: neither links
// nor ".." are resolved. Unchanged when already absolute or when the
// current folder cannot be read.
std::string absolute_path(const std::string& path);

// What `path` names, with links followed.
PathKind path_kind(const std::string& path);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_FILE_IO_H_
