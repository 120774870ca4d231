// What the folder comparison needs of the file system, one implementation per
// platform: a folder's names read once, what a name leads to, the platform's
// name order, and reading a file that must still be as it was listed.
#ifndef VANTREL_PLATFORM_FOLDER_ACCESS_H_
#define VANTREL_PLATFORM_FOLDER_ACCESS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/file_io.h"

namespace vantrel {

// What the listing saw of one side of a common file, links followed.
struct FileSnapshot {
    NodeId id;
    uint64_t size = 0;
    int64_t modified_ns = 0;  // modification time, nanoseconds since the epoch
    auto operator<=>(const FileSnapshot&) const = default;
};

// Orders two names by the platform's rule for file names (on POSIX: bytes;
// on Windows: letter case ignored); 0 means the same name.
int compare_names(std::string_view a, std::string_view b);

// Whether the platform's names ignore letter case (Windows) or not (POSIX).
bool names_ignore_case();

// A folder held open while its entries are looked at.
class OpenFolder {
  public:
    // Opens `path` and reads all its names but "." and "..", in the order of
    // compare_names. Nothing when it cannot be opened or read to its end.
    // With `keep_listed_kinds`, what the listing says of each name is kept
    // for listed_kind() (kMissing for all names otherwise).
    static std::optional<OpenFolder> open(const std::string& path, Error* error,
                                          bool keep_listed_kinds = false);

    ~OpenFolder();
    OpenFolder(OpenFolder&&) noexcept;
    OpenFolder& operator=(OpenFolder&&) noexcept;

    NodeId id() const { return id_; }
    std::vector<std::string>& names() { return names_; }

    // What `name` leads to, links followed (kMissing when that cannot be
    // read); a regular file's snapshot goes to `seen`.
    PathKind kind_of(const std::string& name, FileSnapshot* seen) const;
    // What the listing itself said `name` is, nothing examined: kFile for a
    // regular file, kFolder for a folder, kMissing when it did not say (a
    // link, another kind, a file system that does not tell, Windows).
    PathKind listed_kind(const std::string& name) const;

  private:
    struct Handle;
    OpenFolder() = default;
    std::unique_ptr<Handle> handle_;
    NodeId id_;
    std::vector<std::string> names_;
};

// A regular file opened for reading (never waiting on anything else): with
// `seen`, only while it is still the file that a listing saw. What its handle
// says of the file can be asked at any time, so that one open file gives its
// bytes and its facts alike.
class ListedFileReader {
  public:
    // `error` gets why the file was not opened: the system's words, or that
    // it is not a regular file or no longer the one seen.
    ListedFileReader(const std::string& path, const std::optional<FileSnapshot>& seen,
                     Error* error = nullptr);
    ~ListedFileReader();
    ListedFileReader(const ListedFileReader&) = delete;
    ListedFileReader& operator=(const ListedFileReader&) = delete;

    bool is_open() const { return fd_ >= 0; }
    // Reads until `size` bytes or the end; how many were read, -1 on a
    // failure (`error` then says why).
    int64_t read(char* data, size_t size, Error* error = nullptr);
    // What the open handle says of the file now; nothing when it cannot say.
    std::optional<FileSnapshot> facts() const;

  private:
    intptr_t fd_ = -1;  // the platform's handle
};

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_FOLDER_ACCESS_H_
