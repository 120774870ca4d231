// The locked file on Windows: an append handle shared with every other
// process (renames included), and LockFileEx on one byte far past any
// content, so that the lock keeps other writers waiting but no reader.
#include <windows.h>

#include "platform/file_io.h"
#include "platform/handle_io-win32.h"
#include "platform/locked_file.h"
#include "platform/wide_text-win32.h"

namespace vantrel {
namespace {

constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

HANDLE as_handle(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd)); }

}  // namespace

std::optional<LockedFile> LockedFile::open(const std::string& path) {
    // A rotation renames the file under its lock; whoever waited for that
    // lock then holds a file that the path no longer names, and tries again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        HANDLE handle = CreateFileW(widen(path).c_str(), GENERIC_READ | FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
        OVERLAPPED at{};
        at.OffsetHigh = kLockOffsetHigh;
        BY_HANDLE_FILE_INFORMATION held{};
        if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at) ||
            !GetFileInformationByHandle(handle, &held)) {
            CloseHandle(handle);
            return std::nullopt;
        }
        FileSnapshot seen = snapshot_of(held);
        if (path_info(path).id == seen.id) {
            // Handles are small numbers: they fit the descriptor's int.
            return LockedFile(static_cast<int>(reinterpret_cast<intptr_t>(handle)), seen.id,
                              seen.size);
        }
        CloseHandle(handle);
    }
    return std::nullopt;
}

LockedFile::~LockedFile() {
    if (fd_ >= 0) CloseHandle(as_handle(fd_));  // closing lets go of the lock
}

LockedFile::LockedFile(LockedFile&& other) noexcept
    : fd_(other.fd_), id_(other.id_), size_(other.size_) {
    other.fd_ = -1;
}

std::optional<std::string> LockedFile::read_all() {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(as_handle(fd_), start, nullptr, FILE_BEGIN)) return std::nullopt;
    std::string data;
    data.reserve(static_cast<size_t>(size_));
    char buffer[65536];
    for (;;) {
        int64_t got = read_handle(as_handle(fd_), buffer, sizeof buffer);
        if (got < 0) return std::nullopt;
        data.append(buffer, static_cast<size_t>(got));
        if (static_cast<size_t>(got) < sizeof buffer) return data;
    }
}

bool LockedFile::append(const std::string& data) {
    size_t done = 0;
    bool ok = true;
    while (done < data.size()) {
        DWORD wrote = 0;
        if (!WriteFile(as_handle(fd_), data.data() + done,
                       static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 30)), &wrote,
                       nullptr) ||
            wrote == 0) {
            ok = false;
            break;
        }
        done += wrote;
    }
    // Even a part written before a failure is part of the file's size.
    LARGE_INTEGER size{};
    if (GetFileSizeEx(as_handle(fd_), &size)) size_ = static_cast<uint64_t>(size.QuadPart);
    return ok;
}

}  // namespace vantrel
