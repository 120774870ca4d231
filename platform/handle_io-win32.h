// Files and folders opened through the Windows API: the open calls that the
// -win32 files share, and what a handle says about its file.
#ifndef VANTREL_PLATFORM_HANDLE_IO_WIN32_H_
#define VANTREL_PLATFORM_HANDLE_IO_WIN32_H_

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/file_io.h"
#include "platform/folder_access.h"

namespace vantrel {

// Opens `path` (UTF-8) to look at it, links and junctions followed; folders
// too. Shares everything, so that no other program is kept waiting.
HANDLE open_for_query(const std::string& path);

// Opens `path` for reading, sharing reading, writing and deleting.
HANDLE open_for_reading(const std::string& path);

// The file's identity (volume serial number and file index), size and
// modification time (nanoseconds since the epoch).
FileSnapshot snapshot_of(const BY_HANDLE_FILE_INFORMATION& info);

// Reads until `size` bytes or the end; how many were read, -1 on a failure.
int64_t read_handle(HANDLE handle, char* data, size_t size);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_HANDLE_IO_WIN32_H_
