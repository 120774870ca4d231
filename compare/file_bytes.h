// Two regular files compared by their bytes, whatever their times say: the
// verdict that the folder walk gives its common files and the two-path mode
// the files that it does not compare as text.
#ifndef VANTREL_COMPARE_FILE_BYTES_H_
#define VANTREL_COMPARE_FILE_BYTES_H_

#include <string>

#include "compare/file_digest.h"
#include "platform/folder_access.h"

namespace vantrel {

enum class FileVerdict { kEqual, kDiffer, kNotComparable };

// Compares the regular files at `left` and `right`, each still as its
// snapshot describes it. Different sizes: differing, unread; one and the same
// file on both sides: equal, unread; otherwise the bytes decide, read in
// chunks, whatever the files' modification times say (equal times prove
// nothing: coarse clocks, copies that keep times, restored times). Not
// comparable when either file cannot be opened or read, or is no longer what
// its snapshot saw. With `digests`, the files read to their end get their
// digests there, computed as they are read (a file reached from both sides is
// then read once, for both); a side whose reading stopped early, or that was
// not read, keeps "".
FileVerdict compare_file_bytes(const std::string& left, const FileSnapshot& left_seen,
                               const std::string& right, const FileSnapshot& right_seen,
                               FileDigests* digests = nullptr);

}  // namespace vantrel

#endif  // VANTREL_COMPARE_FILE_BYTES_H_
