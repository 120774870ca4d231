// Two folders compared one level deep: both listed once, their names matched
// by the platform's rule, the common names sorted into files and sub-folders,
// and common files compared. Failures come back as values.
#ifndef VANTREL_COMPARE_FOLDER_COMPARE_H_
#define VANTREL_COMPARE_FOLDER_COMPARE_H_

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/file_bytes.h"
#include "compare/file_digest.h"
#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/folder_access.h"

namespace vantrel {

// Names left out of both listings and never entered.
inline constexpr std::string_view kIgnoredNames[] = {"RCS", "CVS",  "tags",   ".git",
                                                     ".hg", ".bzr", "_darcs", "__pycache__"};

// Why `name` is left out of a listing: nothing when it is not; "" when it
// is on the ignore list; else the first of `patterns` it matches (as names
// match: on Windows, letter case ignored).
std::optional<std::string> left_out_by(const std::string& name,
                                       const std::vector<std::string>& patterns);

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

// A name on the ignore list or matching an excluded pattern, left out where
// it was found.
struct IgnoredName {
    std::string name;  // as written in the left folder when on both sides
    bool on_left = false, on_right = false;
    std::string pattern;  // the first excluded pattern it matches; "" when on the list
};

// A name that is a regular file on both sides.
struct CommonFile {
    std::string name;  // as written in the left folder
    FileSnapshot left, right;
};

// What a name found on one side only is, as its folder's listing saw it.
struct OnlyEntry {
    PathKind kind = PathKind::kMissing;
    FileSnapshot seen;  // of a regular file
};

struct FolderListing {
    std::string left, right;  // the two folders' paths as given
    NodeId left_id, right_id;
    // Each list in the platform's name order; common names as written in the
    // left folder.
    std::vector<std::string> left_only;
    std::vector<std::string> right_only;
    // When asked for: what each of left_only and right_only is, in their
    // order.
    std::vector<OnlyEntry> left_only_kinds, right_only_kinds;
    std::vector<CommonFile> common_files;
    std::vector<std::string> common_folders;
    std::vector<MismatchedName> mismatched;
    // Names on the ignore list or matching an excluded pattern found in
    // either folder, each once.
    std::vector<IgnoredName> ignored;
};

// Lists `left` and `right` and matches their names (on POSIX: exact bytes),
// leaving out the names on the ignore list and those matching any of
// `excluded_patterns` (both listed apart), and the entries of `excluded`.
// Patterns match as names do (on Windows: letter case ignored). Nothing when
// either folder cannot be opened or read to its end; the error's path then
// says which. With `one_sided_kinds`, the kinds of the names found on one
// side only are listed too.
std::optional<FolderListing> list_folder_pair(
    const std::string& left, const std::string& right, Error* error = nullptr,
    const std::vector<ExcludedName>& excluded = {},
    const std::vector<std::string>& excluded_patterns = {}, bool one_sided_kinds = false);

// The folder `path` listed as list_folder_pair() lists a pair whose other
// folder is not there (every name on this side only, the left when
// `on_left`, with its kind); the other side's path and id stay empty.
std::optional<FolderListing> list_one_side(const std::string& path, bool on_left,
                                           Error* error = nullptr,
                                           const std::vector<ExcludedName>& excluded = {},
                                           const std::vector<std::string>& excluded_patterns = {});

// The pair listed as list_folder_pair() lists it with one_sided_kinds, for
// a walk that looks only for what is on one side (the search for renamed
// files): each kind as the folder's listing says it where it says it
// (OpenFolder::listed_kind), examined only where it does not, so that no
// file has a snapshot (its size unknown). Either side may be nothing: then
// every name is on the other side only, as list_one_side() lists it.
std::optional<FolderListing> list_as_listed(const std::string* left, const std::string* right,
                                            Error* error = nullptr,
                                            const std::vector<ExcludedName>& excluded = {},
                                            const std::vector<std::string>& excluded_patterns = {});

// Compares the common file `file` of `listing` by compare_file_bytes (with
// what the listing saw of each side); with `digests`, as there.
FileVerdict compare_listed_file(const FolderListing& listing, const CommonFile& file,
                                FileDigests* digests = nullptr);

}  // namespace vantrel

#endif  // VANTREL_COMPARE_FOLDER_COMPARE_H_
