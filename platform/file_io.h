// Whole-file reads, line appends, renames and exclusive creation of files.
// Failures come back as values with the system's error text.
#ifndef VANTREL_PLATFORM_FILE_IO_H_
#define VANTREL_PLATFORM_FILE_IO_H_

#include <optional>
#include <string>

namespace vantrel {

struct FileError {
    bool not_found = false;  // the file (or a folder on its path) does not exist
    std::string text;        // the system's error text
};

// Reads the whole file. On failure returns nothing and fills `error` if given.
// Anything but a regular file is refused unopened or unread (never waited on).
std::optional<std::string> read_file(const std::string& path, FileError* error = nullptr);

// Reads up to `size` bytes from the start of the file.
std::optional<std::string> read_file_prefix(const std::string& path, size_t size);

// Opens for appending (creating the file), writes `data` whole and closes.
bool append_to_file(const std::string& path, const std::string& data);

// Renames `from` to `to`, replacing a file that exists at `to`.
bool rename_replacing(const std::string& from, const std::string& to);

// Creates an empty file at `path`, failing when anything exists there.
bool create_exclusive(const std::string& path);

// Creates a new, empty, uniquely named file in `folder` whose name starts
// with `prefix`; returns its path.
std::optional<std::string> create_unique_file(const std::string& folder, const std::string& prefix,
                                              FileError* error = nullptr);

bool remove_file(const std::string& path);

// `path` made absolute against the current folder, as text: neither links
// nor ".." are resolved. Unchanged when already absolute or when the
// current folder cannot be read.
std::string absolute_path(const std::string& path);

// kMissing: nothing can be examined at the path (it does not exist, a link
// leads nowhere, or a folder on the way cannot be searched).
enum class PathKind { kMissing, kFile, kFolder, kOther };

// What `path` names, with links followed.
PathKind path_kind(const std::string& path);

// The size of the file at `path`, or nothing.
std::optional<unsigned long long> file_size(const std::string& path);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_FILE_IO_H_
