// The SHA-256 digests of compared files: what a comparison learnt while it
// read them (with what the folder listing saw of them), and a file read only
// for its digest.
#ifndef VANTREL_COMPARE_FILE_DIGEST_H_
#define VANTREL_COMPARE_FILE_DIGEST_H_

#include <optional>
#include <string>

#include "platform/file_io.h"
#include "platform/folder_access.h"

namespace vantrel {

// The digests (lower-case hex) of the two sides of a pair, each "" while the
// file has not been read whole, and what the folder listing saw of each side
// that it listed as a regular file.
struct FileDigests {
    std::string left;
    std::string right;
    std::optional<FileSnapshot> left_seen;
    std::optional<FileSnapshot> right_seen;
};

// Reads the regular file at `path`, still as `seen` describes it (the same
// node, size and modification time), chunk by chunk and returns its digest;
// "" when it cannot be opened or read, or changed meanwhile. Anything but a
// regular file is refused unopened or unread (never waited on).
std::string sha256_of_file(const std::string& path, const PathInfo& seen);

}  // namespace vantrel

#endif  // VANTREL_COMPARE_FILE_DIGEST_H_
