// A file held open under an exclusive lock that other processes honour, for
// a log that several launches read, append to and rotate at once.
#ifndef VANTREL_PLATFORM_LOCKED_FILE_H_
#define VANTREL_PLATFORM_LOCKED_FILE_H_

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_io.h"

namespace vantrel {

class LockedFile {
  public:
    // Opens the file at `path` for appending, creating it, and waits for its
    // lock. Once locked, `path` still names this very file (a file renamed
    // away meanwhile is let go and the new one taken). Nothing when the file
    // cannot be opened or locked. On POSIX a new file is the user's alone
    // (0600), and a link or anything but a regular file at `path` is refused.
    static std::optional<LockedFile> open(const std::string& path);

    ~LockedFile();
    LockedFile(LockedFile&& other) noexcept;
    LockedFile& operator=(LockedFile&&) = delete;
    LockedFile(const LockedFile&) = delete;

    NodeId id() const { return id_; }
    uint64_t size() const { return size_; }

    // The whole content, read from the start.
    std::optional<std::string> read_all();
    // Appends `data` whole.
    bool append(const std::string& data);

  private:
    LockedFile(int fd, NodeId id, uint64_t size) : fd_(fd), id_(id), size_(size) {}
    int fd_;
    NodeId id_;
    uint64_t size_;
};

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_LOCKED_FILE_H_
