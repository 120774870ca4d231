// Opening and reading through Windows handles, shared by the -win32 files.
#include "platform/handle_io-win32.h"

#include "platform/wide_text-win32.h"

namespace vantrel {

// Yields INVALID_HANDLE_VALUE, not null, on failure; an opened handle is the caller's to close.
HANDLE open_for_query(const std::string& path) {
    // Attribute access is enough to query metadata but not to read contents; without
    // FILE_FLAG_BACKUP_SEMANTICS, CreateFileW would refuse folders.
    return CreateFileW(widen(path).c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

HANDLE open_for_reading(const std::string& path) {
    return CreateFileW(widen(path).c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

FileSnapshot snapshot_of(const BY_HANDLE_FILE_INFORMATION& info) {
    FileSnapshot seen;
    seen.id = {info.dwVolumeSerialNumber,
               (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    seen.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // FILETIME counts 100 ns steps since 1601-01-01.
    int64_t ticks =
        static_cast<int64_t>((static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                             info.ftLastWriteTime.dwLowDateTime);
    // Shifts the origin to 1970, then turns 100 ns steps into nanoseconds: 116444736010000000
    // ticks leave 10000000, giving 1000000000 ns, one second after the epoch. Earlier times come
    // out negative.
    seen.modified_ns = (ticks - 116444736000000000LL) * 100;
    return seen;
}

int64_t read_handle(HANDLE handle, char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        // ReadFile takes a 32-bit count, so each call asks for at most 1 GiB; a 3 GiB request
        // needs at least three passes.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30));
        DWORD got = 0;
        // A failure gives -1 even when earlier passes already filled part of `data`.
        if (!ReadFile(handle, data + done, chunk, &got, nullptr)) return -1;
        if (got == 0) break;
        done += got;
    }
    return static_cast<int64_t>(done);
}

}  // namespace vantrel
