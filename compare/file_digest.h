// The SHA-256 digests of compared files: what a comparison learnt while it
// read them, and a file read only for its digest.
#ifndef VANTREL_COMPARE_FILE_DIGEST_H_
#define VANTREL_COMPARE_FILE_DIGEST_H_

#include <string>

#include "platform/file_io.h"

namespace vantrel {

// The digests (lower-case hex) of the two sides of a pair, each "" while the
// file has not been read whole.
struct FileDigests {
    std::string left;
    std::string right;
};

// Reads the regular file at `path`, still as `seen` describes it (the same
// node, size and modification time), chunk by chunk and returns its digest;
// "" when it cannot be opened or read, or changed meanwhile. Anything but a
// regular file is refused unopened or unread (never waited on).
std::string sha256_of_file(const std::string& path, const PathInfo& seen);

}  // namespace vantrel

#endif  // VANTREL_COMPARE_FILE_DIGEST_H_
