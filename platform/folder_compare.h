// Two folders compared one level deep: both listed once, their names matched
// by the platform's rule, the common names sorted into files and sub-folders,
// and common files compared. Failures come back as values.
#ifndef VANTREL_PLATFORM_FOLDER_COMPARE_H_
#define VANTREL_PLATFORM_FOLDER_COMPARE_H_

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

namespace vantrel {

// Names left out of both listings and never entered.
inline constexpr std::string_view kIgnoredNames[] = {"RCS", "CVS",  "tags",   ".git",
                                                     ".hg", ".bzr", "_darcs", "__pycache__"};

// Which file or folder a path leads to on this machine (device and inode on
// POSIX); two paths with equal ids name the same thing.
struct NodeId {
    uint64_t device = 0;
    uint64_t index = 0;
    auto operator<=>(const NodeId&) const = default;
};

// What the listing saw of one side of a common file, links followed.
struct FileSnapshot {
    NodeId id;
    uint64_t size = 0;
    int64_t modified_ns = 0;  // modification time, nanoseconds since the epoch
    auto operator<=>(const FileSnapshot&) const = default;
};

// A name to leave out of one folder's listing (say, a file that the caller
// is writing into that folder at the time).
struct ExcludedName {
    NodeId folder;
    std::string name;
    bool operator==(const ExcludedName&) const = default;
};

// The folder part and last component of `path` as an ExcludedName; nothing
// when the folder cannot be examined.
std::optional<ExcludedName> excluded_name_of(const std::string& path);

// A name found on both sides that is not a file on both sides nor a folder
// on both sides: a file against a folder, or something else (a device, a
// FIFO, a link that leads nowhere) on either side.
struct MismatchedName {
    std::string name;  // as written in the left folder
    PathKind left, right;
};

// A name that is a regular file on both sides.
struct CommonFile {
    std::string name;  // as written in the left folder
    FileSnapshot left, right;
};

struct FolderListing {
    std::string left, right;  // the two folders' paths as given
    NodeId left_id, right_id;
    // Each list in the platform's name order; common names as written in the
    // left folder.
    std::vector<std::string> left_only;
    std::vector<std::string> right_only;
    std::vector<CommonFile> common_files;
    std::vector<std::string> common_folders;
    std::vector<MismatchedName> mismatched;
};

struct FolderError {
    std::string path;  // the folder that could not be listed
    std::string text;  // the system's error text
};

// Lists `left` and `right` and matches their names (on POSIX: exact bytes),
// leaving out the ignored names and the entries of `excluded`. Nothing when
// either folder cannot be opened or read to its end; `error`, if given, then
// says which and why.
std::optional<FolderListing> list_folder_pair(const std::string& left, const std::string& right,
                                              FolderError* error = nullptr,
                                              const std::vector<ExcludedName>& excluded = {});

enum class FileVerdict { kEqual, kDiffer, kNotComparable };

// Compares the common file `file` of `listing`. Different sizes: differing,
// unread; otherwise the bytes decide, read in chunks, whatever the files'
// modification times say (equal times prove nothing: coarse clocks, copies
// that keep times, restored times). Not comparable when either file cannot
// be opened or read, or is no longer what the listing saw.
FileVerdict compare_listed_file(const FolderListing& listing, const CommonFile& file);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_FOLDER_COMPARE_H_
