// Folder access on Windows: names match with letter case ignored (as the file
// system matches them); kinds, identities, sizes and times come from handles
// opened with links and junctions followed.
#include <windows.h>

#include <algorithm>

#include "platform/folder_access.h"
#include "platform/handle_io-win32.h"
#include "platform/path_display.h"
#include "platform/wide_text-win32.h"

namespace vantrel {

int compare_names(std::string_view a, std::string_view b) {
    std::wstring x = widen(a), y = widen(b);
    // The ordinal comparison with case folding is the file system's own rule
    // (its upper-case table), free of the user's locale.
    int order = CompareStringOrdinal(x.data(), static_cast<int>(x.size()), y.data(),
                                     static_cast<int>(y.size()), TRUE);
    return order == CSTR_LESS_THAN ? -1 : order == CSTR_GREATER_THAN ? 1 : 0;
}

bool names_ignore_case() { return true; }

struct OpenFolder::Handle {
    std::string path;
    HANDLE folder;
    ~Handle() { CloseHandle(folder); }
};

// FindFirstFileW's attributes say too little of links and reparse points:
// the kind is examined, never taken from the listing.
PathKind OpenFolder::listed_kind(const std::string&) const { return PathKind::kMissing; }

OpenFolder::~OpenFolder() = default;
OpenFolder::OpenFolder(OpenFolder&&) noexcept = default;
OpenFolder& OpenFolder::operator=(OpenFolder&&) noexcept = default;

std::optional<OpenFolder> OpenFolder::open(const std::string& path, Error* error, bool) {
    auto fail = [&](DWORD code) -> std::optional<OpenFolder> {
        if (error != nullptr) {
            set_system_error(error, code);
            error->path = path;
        }
        return std::nullopt;
    };
    // The folder stays open while it is listed and its entries examined.
    HANDLE folder_handle = open_for_query(path);
    if (folder_handle == INVALID_HANDLE_VALUE) return fail(GetLastError());
    OpenFolder folder;
    folder.handle_.reset(new Handle{path, folder_handle});
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(folder_handle, &info)) return fail(GetLastError());
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return fail(ERROR_DIRECTORY);
    folder.id_ = snapshot_of(info).id;

    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(widen(join_path(path, "*")).c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return fail(GetLastError());
    DWORD code = ERROR_NO_MORE_FILES;
    do {
        std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") folder.names_.push_back(narrow(name));
    } while (FindNextFileW(search, &found) || (code = GetLastError()) != ERROR_NO_MORE_FILES);
    FindClose(search);
    if (code != ERROR_NO_MORE_FILES) return fail(code);
    std::stable_sort(
        folder.names_.begin(), folder.names_.end(),
        [](const std::string& a, const std::string& b) { return compare_names(a, b) < 0; });
    return folder;
}

PathKind OpenFolder::kind_of(const std::string& name, FileSnapshot* seen) const {
    HANDLE handle = open_for_query(join_path(handle_->path, name));
    if (handle == INVALID_HANDLE_VALUE) return PathKind::kMissing;
    BY_HANDLE_FILE_INFORMATION info{};
    DWORD type = GetFileType(handle);
    bool ok = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!ok) return PathKind::kOther;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::kFolder;
    if (type != FILE_TYPE_DISK) return PathKind::kOther;
    *seen = snapshot_of(info);
    return PathKind::kFile;
}

ListedFileReader::ListedFileReader(const std::string& path, const std::optional<FileSnapshot>& seen,
                                   Error* error) {
    auto fail = [&](DWORD code) {
        if (error == nullptr) return;
        set_system_error(error, code);
        error->path = path;
    };
    HANDLE handle = open_for_reading(path);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        // A folder cannot be opened as a file: say so rather than "access denied".
        if (code == ERROR_ACCESS_DENIED && path_kind(path) == PathKind::kFolder) {
            code = ERROR_DIRECTORY;  // "The directory name is invalid."
        }
        fail(code);
        return;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(handle);
        fail(ERROR_INVALID_FUNCTION);
        return;
    }
    if (seen && snapshot_of(info) != *seen) {
        CloseHandle(handle);
        if (error != nullptr) *error = {false, "changed since it was listed", path};
        return;
    }
    fd_ = reinterpret_cast<intptr_t>(handle);
}

ListedFileReader::~ListedFileReader() {
    if (fd_ >= 0) CloseHandle(reinterpret_cast<HANDLE>(fd_));
}

int64_t ListedFileReader::read(char* data, size_t size, Error* error) {
    const int64_t n = read_handle(reinterpret_cast<HANDLE>(fd_), data, size);
    if (n < 0) set_system_error(error, GetLastError());
    return n;
}

std::optional<FileSnapshot> ListedFileReader::facts() const {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(fd_), &info)) return std::nullopt;
    return snapshot_of(info);
}

}  // namespace vantrel
