// The SHA-256 digests of compared files: what a comparison learnt while it
// read them (with what the folder listing saw of them), and a file read
// through one open handle, its bytes hashed as they come and its facts taken
// from that same handle.
#ifndef VANTREL_COMPARE_FILE_DIGEST_H_
#define VANTREL_COMPARE_FILE_DIGEST_H_

#include <optional>
#include <string>

#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/folder_access.h"
#include "platform/sha256.h"

namespace vantrel {

// What one read of a file through one handle learnt of it.
struct FileRead {
    std::string sha256;  // of exactly the bytes read (lower-case hex)
    // What the handle said of the file when it was opened, but the size: the
    // number of bytes read, the length of what the digest covers.
    FileSnapshot facts;
    // The file changed while it was read: its handle said otherwise after
    // the read (size, time), or the bytes read were not the size it said
    // before.
    bool changed = false;
};

// The digests (lower-case hex) of the two sides of a pair, each "" while the
// file has not been read whole, and what is known of each side that was
// listed as a regular file or read whole: the facts of the read that gave
// its digest (FileRead::facts), else what the folder listing saw.
struct FileDigests {
    std::string left;
    std::string right;
    std::optional<FileSnapshot> left_seen;
    std::optional<FileSnapshot> right_seen;
    // The side changed while a comparison read it.
    bool left_changed = false;
    bool right_changed = false;
    // A side read from a commit: the id of its blob (or of a submodule's
    // commit); "" otherwise.
    std::string left_object = {};
    std::string right_object = {};

    // `read` kept as the left or the right side's digest, facts and change.
    void keep_left(const FileRead& read);
    void keep_right(const FileRead& read);
};

// A regular file read through one open handle (never waiting on anything
// else), hashed as it is read; what that handle says of the file before and
// after the read tells whether the bytes hashed are the file it was.
class HashedFileReader {
  public:
    // Opens `path`; with `seen`, only while it is still the file a listing
    // saw. `error` gets why it was not opened.
    explicit HashedFileReader(const std::string& path,
                              const std::optional<FileSnapshot>& seen = std::nullopt,
                              Error* error = nullptr);

    bool is_open() const { return opened_.has_value(); }
    // What the handle said of the file when it was opened.
    const FileSnapshot& opened() const { return *opened_; }
    // Reads until `size` bytes or the end, hashing them; how many were read,
    // -1 on a failure (`error` then says why).
    int64_t read(char* data, size_t size, Error* error = nullptr);
    // Once the file was read to its end (a read gave fewer bytes than asked
    // for): the digest of every byte read, the facts as opened with the
    // number of bytes read as the size, and whether the file changed.
    FileRead finish();

  private:
    ListedFileReader reader_;
    std::optional<FileSnapshot> opened_;
    Sha256 hash_;
    uint64_t total_ = 0;
};

// Reads the regular file at `path`, still as `seen` describes it (the same
// node, size and modification time) when opened, chunk by chunk through one
// handle. Nothing when it cannot be opened or read, or is no longer as seen
// when opened. Anything but a regular file is refused unopened or unread
// (never waited on).
std::optional<FileRead> read_file_digest(const std::string& path, const PathInfo& seen);

// Reads the regular file at `path` whole through one handle (anything else
// refused unopened or unread): its bytes, and in `read` their digest and the
// facts of that read (nothing there when it fails). Nothing when it cannot be
// opened or read, `error` then saying why.
std::optional<std::string> read_whole_file(const std::string& path, FileRead* read = nullptr,
                                           Error* error = nullptr);

}  // namespace vantrel

#endif  // VANTREL_COMPARE_FILE_DIGEST_H_
