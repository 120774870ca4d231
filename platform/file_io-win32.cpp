// File access on Windows: the wide API on UTF-8 paths, errors in the
// system's own words.
#include <windows.h>

#include <random>

#include "platform/file_io.h"
#include "platform/handle_io-win32.h"
#include "platform/path_display.h"
#include "platform/wide_text-win32.h"

namespace vantrel {
namespace {

// Reads what is left of the open file into `out`, at most `limit` bytes.
bool read_rest(HANDLE handle, std::string* out, size_t limit, size_t expected) {
    // Both callers in this file pass an empty string, so `done` starts at 0 and `limit` bounds the
    // whole result.
    size_t done = out->size();
    // One byte more than expected lets a file of the expected size end in a short read: for 10
    // bytes the buffer is 11, the read returns 10, and the loop ends without a second round.
    out->resize(done + std::min(limit, expected + 1));
    for (;;) {
        if (out->size() - done == 0) {
            if (out->size() >= limit) break;
            // Reached only when the file proved longer than expected. A full buffer of 11 bytes
            // grows to 11 * 2 + 4096 = 4118, or to `limit` if that is less.
            out->resize(std::min(limit, out->size() * 2 + 4096));
        }
        int64_t got = read_handle(handle, out->data() + done, out->size() - done);
        // The callers ask GetLastError next, so no other system call may come in between. `out`
        // still has its unused tail here; the callers discard it.
        if (got < 0) return false;
        done += static_cast<size_t>(got);
        // Takes a short count as the end of the file, so it relies on read_handle filling the
        // buffer whenever enough bytes are left.
        if (done < out->size()) break;  // the end
    }
    out->resize(done);
    return true;
}

// Opens a regular file for reading; `code` gets the reason otherwise.
HANDLE open_regular(const std::string& path, uint64_t* size, DWORD* code) {
    HANDLE handle = open_for_reading(path);
    if (handle == INVALID_HANDLE_VALUE) {
        *code = GetLastError();
        return handle;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // The type is asked first, so a pipe or console is turned away before its file information is
    // requested. All three refusals report the same code.
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(handle);
        *code = ERROR_INVALID_FUNCTION;
        return INVALID_HANDLE_VALUE;
    }
    *size = snapshot_of(info).size;
    // From here the caller owns the handle and has to close it.
    return handle;
}

// Windows accepts both slashes in a path, so absolute_path must recognise either.
bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

std::optional<std::string> read_file(const std::string& path, Error* error) {
    uint64_t size = 0;
    DWORD code = 0;
    HANDLE handle = open_regular(path, &size, &code);
    if (handle == INVALID_HANDLE_VALUE) {
        // A folder cannot be opened as a file: say so rather than "access denied".
        if (code == ERROR_ACCESS_DENIED && path_kind(path) == PathKind::kFolder) {
            code = ERROR_DIRECTORY;  // "The directory name is invalid."
        }
        set_system_error(error, code);
        return std::nullopt;
    }
    std::string data;
    bool ok = read_rest(handle, &data, static_cast<size_t>(-1) / 2, static_cast<size_t>(size));
    // Must come before CloseHandle, which may change the last error. It is used only when the read
    // failed.
    code = GetLastError();
    CloseHandle(handle);
    if (!ok) {
        set_system_error(error, code);
        return std::nullopt;
    }
    return data;
}

std::optional<std::string> read_file_prefix(const std::string& path, size_t size, Error* error) {
    uint64_t whole = 0;
    DWORD code = 0;
    HANDLE handle = open_regular(path, &whole, &code);
    if (handle == INVALID_HANDLE_VALUE) {
        set_system_error(error, code);
        return std::nullopt;
    }
    std::string data;
    // With limit and expectation equal, the buffer is exactly `size` bytes and the loop stops once
    // it is full. Asking 100 bytes of a 30-byte file gives 30; asking 0 gives an empty string
    // without a read.
    bool ok = read_rest(handle, &data, size, size);
    code = GetLastError();
    CloseHandle(handle);
    if (!ok) {
        set_system_error(error, code);
        return std::nullopt;
    }
    return data;
}

bool sync_file(const std::string& path) {
    // FlushFileBuffers demands a handle with write access, so a file marked read-only yields false
    // here. Sharing everything keeps other open handles from blocking the call merely by their
    // access.
    HANDLE handle = CreateFileW(widen(path).c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool ok = FlushFileBuffers(handle) != 0;
    CloseHandle(handle);
    return ok;
}

bool rename_replacing(const std::string& from, const std::string& to, Error* error) {
    // Write-through makes the call wait until the move has reached the disk. Copying is not
    // allowed by these flags, so a move to another volume fails.
    if (MoveFileExW(widen(from).c_str(), widen(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
        return true;
    }
    set_system_error(error, GetLastError());
    return false;
}

CreateOutcome create_exclusive(const std::string& path) {
    // CREATE_NEW checks and creates in one step; a separate test for existence would leave a gap
    // for another process.
    HANDLE handle = CreateFileW(widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS ? CreateOutcome::kExists
                                                                         : CreateOutcome::kFailed;
    }
    CloseHandle(handle);
    return CreateOutcome::kCreated;
}

std::optional<std::string> create_unique_file(const std::string& folder, const std::string& prefix,
                                              Error* error) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device entropy;
    std::mt19937_64 random(entropy());
    DWORD code = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        // The size less one leaves out the terminating zero, so the index runs from 0 to 61. Six
        // places give 62^6, about 57 billion names.
        for (int i = 0; i < 6; ++i) name += letters[random() % (sizeof letters - 1)];
        std::string path = join_path(folder, name);
        // Uniqueness rests on CREATE_NEW, not on the random letters: a name already taken fails
        // and the loop tries another.
        HANDLE handle = CreateFileW(widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
            return path;
        }
        code = GetLastError();
        // Only a name clash is worth another attempt. A missing folder, say, would fail all 100
        // times, so it is reported at once.
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) break;
    }
    set_system_error(error, code);
    return std::nullopt;
}

// DeleteFileW refuses folders and files marked read-only.
bool remove_file(const std::string& path) { return DeleteFileW(widen(path).c_str()) != 0; }

PathInfo path_info(const std::string& path) {
    PathInfo info;
    HANDLE handle = open_for_query(path);
    if (handle == INVALID_HANDLE_VALUE) return info;
    BY_HANDLE_FILE_INFORMATION found{};
    DWORD type = GetFileType(handle);
    if (GetFileInformationByHandle(handle, &found)) {
        FileSnapshot seen = snapshot_of(found);
        // The folder attribute is tested before the handle type, so kFile is left for disk entries
        // that are no folders.
        info.kind = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::kFolder
                    : type == FILE_TYPE_DISK                                 ? PathKind::kFile
                                                                             : PathKind::kOther;
        info.id = seen.id;
        info.size = seen.size;
        info.modified_ns = seen.modified_ns;
        // Windows has no permission bits: a read-only file reads as 0444.
        info.permissions = (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    } else {
        info.kind = PathKind::kOther;  // a device
    }
    CloseHandle(handle);
    return info;
}

std::optional<std::string> read_link_text(const std::string&, int64_t*) { return std::nullopt; }

std::string resolve_links(const std::string& path) {
    DWORD attributes = GetFileAttributesW(widen(path).c_str());
    // These attributes describe the last component itself, not its target. A path that does not
    // end in a link is returned as written, even if a folder on the way is one.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return path;
    }
    HANDLE handle = open_for_query(path);
    // A link whose target cannot be opened stays unresolved.
    if (handle == INVALID_HANDLE_VALUE) return path;
    std::wstring target(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // On success the result is the length without the terminator; when the buffer is too small it
    // is the size needed with it. With 260 characters of room, a result of 300 therefore calls for
    // a second try.
    if (n >= target.size()) {
        target.resize(n + 1);
        n = GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    CloseHandle(handle);
    // Tested again because the second call can fail too, for instance if the path grew in the
    // meantime.
    if (n == 0 || n >= target.size()) return path;
    target.resize(n);
    // "\\?\C:\..." for a drive, "\\?\UNC\server\..." for a share.
    if (target.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        // The prefix has 8 characters, so "\\?\UNC\server\share" becomes "\\server\share". This
        // case has to come first, since the shorter prefix below matches it as well.
        target = L"\\\\" + target.substr(8);
    } else if (target.rfind(L"\\\\?\\", 0) == 0) {
        target = target.substr(4);
    }
    return narrow(target);
}

bool set_permissions(const std::string& to, unsigned permissions) {
    std::wstring wide = widen(to);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    // The owner's write bit alone decides: 0644 makes the file writable, 0444 read-only. The other
    // attributes are carried over from the file.
    if ((permissions & 0200) != 0) {
        attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    } else {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    // Clearing the read-only flag can leave no attribute at all; FILE_ATTRIBUTE_NORMAL is the
    // value for that state and is valid only on its own.
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
    return SetFileAttributesW(wide.c_str(), attributes) != 0;
}

std::string absolute_path(const std::string& path) {
    std::wstring wide = widen(path);
    if (wide.empty()) return path;
    bool has_drive = wide.size() >= 2 && wide[1] == L':';
    if (has_drive && wide.size() >= 3 && is_separator(wide[2])) return path;              // C:\x
    if (wide.size() >= 2 && is_separator(wide[0]) && is_separator(wide[1])) return path;  // \\x
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring cwd(n, L'\0');
    n = GetCurrentDirectoryW(n, cwd.data());
    // The first call returned the size with the terminator, this one the length without it. A
    // result that does not fit means the current folder changed between the two.
    if (n == 0 || n >= cwd.size()) return path;
    cwd.resize(n);
    if (is_separator(wide[0])) return narrow(cwd.substr(0, 2)) + path;  // \x on this drive
    if (has_drive) {
        // C:x is relative to the current folder of that drive.
        std::wstring full(MAX_PATH, L'\0');
        DWORD m =
            GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        // Zero is a failure and a value not below the buffer size means the result did not fit;
        // both give the path back unchanged.
        if (m == 0 || m >= full.size()) return path;
        full.resize(m);
        return narrow(full);
    }
    // Only a plain relative path such as "a\b" gets this far.
    return join_path(narrow(cwd), path);
}

PathKind path_kind(const std::string& path) { return path_info(path).kind; }

}  // namespace vantrel
