// Where a report may be saved: the file that a target name leads to, judged
// for the user running the program before anything replaces it.
#ifndef VANTREL_PLATFORM_SAVE_TARGET_H_
#define VANTREL_PLATFORM_SAVE_TARGET_H_

#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/file_io.h"

namespace vantrel {

// How the names on the way to a target stand. In a sticky folder that every
// user may write to (/tmp), a link or a file belongs to someone the user can
// trust only when it is the user's own or the folder owner's: the kernel's
// protected_symlinks and protected_regular rules, held to here even where
// the machine has them off. Windows has no such folders.
enum class TargetStanding {
    kOpen,         // the path may be written: missing, or trusted all the way
    kForeignLink,  // a link on the way belongs to another user in such a folder
    kForeignFile,  // the target belongs to another user in such a folder
};

struct SaveTarget {
    TargetStanding standing = TargetStanding::kOpen;
    // For kOpen, the file to create or replace: the target with its links
    // followed (on POSIX made absolute, every link on the way followed). For
    // the others, the name found untrustworthy.
    std::string path;
};

// Follows `path` name by name, its links included, judging each on the way.
// A name that cannot be followed (missing on the way, no folder) ends the
// walk as open: the save then fails by itself.
SaveTarget examine_save_target(const std::string& path);

// True when the user may write the existing file at `path` (the system's
// rules for the user's rights, as opening it for writing would apply them);
// else false, with the reason in `error`. Windows leaves it to the save.
bool may_write_file(const std::string& path, Error* error = nullptr);

// The permission bits that a report replacing the file at `path` keeps: the
// file's own when it is a regular file of the user's own, else nothing (the
// report gets a new file's bits).
std::optional<unsigned> permissions_to_keep(const std::string& path);

// True when the folder holding the file at `path`, or a folder above it, is
// one of `folders`, whatever names lead there (folders are told apart by
// their NodeId, the folders above found through "..", not from the path's
// text). Windows does not look and says false.
bool lies_below(const std::string& path, const std::vector<NodeId>& folders);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_SAVE_TARGET_H_
