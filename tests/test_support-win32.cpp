// Test support on Windows: the wide API on UTF-8 paths.
#include <windows.h>

#include <cstdlib>
#include <random>

#include "platform/wide_text-win32.h"
#include "tests/test_support.h"

namespace vantrel::testing {

std::string make_temp_folder(const std::string& prefix) {
    wchar_t buffer[MAX_PATH + 2];
    DWORD n = GetTempPathW(MAX_PATH + 2, buffer);
    // On success n is the length without the final null; for a buffer too small it is the size
    // needed, and the buffer must not be used.
    if (n == 0 || n > MAX_PATH + 1) return "";
    std::wstring base(buffer, n);
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The temporary path ends in a backslash, so the name is simply appended.
        std::wstring path = base + widen(prefix) + std::to_wstring(entropy() % 1000000000u);
        if (CreateDirectoryW(path.c_str(), nullptr)) return narrow(path);
        // Only a name already taken is worth another random number; any other error would come
        // back each time.
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return "";
}

void set_env(const char* name, const char* value) {
    // An empty value removes the variable here, so "" and nullptr have the same effect.
    _wputenv_s(widen(name).c_str(), value != nullptr ? widen(value).c_str() : L"");
}

bool set_modified_time(const std::string& path, int64_t ns) {
    // Backup semantics let a folder be opened too, and full sharing admits files that others hold
    // open.
    HANDLE handle = CreateFileW(widen(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    // FILETIME counts 100 ns steps from 1601, and the constant is the distance to 1970. One
    // second, 1'000'000'000 ns, adds 10'000'000 steps; a remainder below 100 ns is dropped.
    uint64_t ticks = static_cast<uint64_t>(ns / 100 + 116444736000000000LL);
    FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    bool ok = SetFileTime(handle, nullptr, nullptr, &time) != 0;
    CloseHandle(handle);
    return ok;
}

bool make_fifo(const std::string&) { return false; }

std::optional<UnreadableFile> unreadable_file() { return std::nullopt; }

bool set_mode(const std::string& path, unsigned mode) {
    std::wstring wide = widen(path);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    // Only the owner's write bit matters: 0644 clears the read-only attribute and 0444 sets it.
    // The other attributes are kept.
    attributes = (mode & 0200) != 0 ? attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)
                                    : attributes | FILE_ATTRIBUTE_READONLY;
    return SetFileAttributesW(wide.c_str(), attributes) != 0;
}

bool is_superuser() { return false; }

bool is_executable(const std::string& path) {
    DWORD attributes = GetFileAttributesW(widen(path).c_str());
    // With no execute bit to ask for, the name decides: a file, not a folder, ending in ".exe" in
    // any case.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           path.size() > 4 && _stricmp(path.c_str() + path.size() - 4, ".exe") == 0;
}

long process_id() { return static_cast<long>(GetCurrentProcessId()); }

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    const wchar_t* old = _wgetenv(widen(name).c_str());
    // Copied before set_env, which may invalidate `old`.
    if (old != nullptr) old_ = narrow(old);
    set_env(name, value);
}

ScopedEnv::~ScopedEnv() { set_env(name_.c_str(), old_ ? old_->c_str() : nullptr); }

}  // namespace vantrel::testing
