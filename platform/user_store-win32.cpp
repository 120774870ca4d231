// The per-user store on Windows: the REG_SZ value "value" of the key
// HKEY_CURRENT_USER\Software\quellan\vantrel, and a named mutex that
// serialises the exchange between processes of the user's session.
#include <windows.h>

#include "platform/user_store.h"
#include "platform/wide_text-win32.h"

namespace vantrel {
namespace {

constexpr const wchar_t* kKey = L"Software\\quellan\\vantrel";
constexpr const wchar_t* kValueName = L"value";
constexpr const wchar_t* kMutexName = L"Local\\quellan-vantrel-value";

}  // namespace

std::string user_store_location() {
    return "HKEY_CURRENT_USER\\Software\\quellan\\vantrel\\value";
}

std::optional<std::string> read_user_value(Error* error) {
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &key);
    if (status != ERROR_SUCCESS) {
        set_system_error(error, static_cast<DWORD>(status));
        return std::nullopt;
    }
    std::wstring value;
    for (;;) {
        DWORD type = 0;
        DWORD bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        status = RegQueryValueExW(key, kValueName, nullptr, &type,
                                  reinterpret_cast<BYTE*>(value.data()), &bytes);
        if (status == ERROR_MORE_DATA || (status == ERROR_SUCCESS && value.empty() && bytes > 0)) {
            value.resize(bytes / sizeof(wchar_t) + 1);
            continue;
        }
        if (status == ERROR_SUCCESS && type != REG_SZ) status = ERROR_UNSUPPORTED_TYPE;
        value.resize(bytes / sizeof(wchar_t));
        break;
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        set_system_error(error, static_cast<DWORD>(status));
        return std::nullopt;
    }
    // The stored data may or may not end with its terminating zero.
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    return narrow(value);
}

bool write_user_value(std::string_view value, Error* error) {
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        std::wstring wide = widen(value);
        status =
            RegSetValueExW(key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                           static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) {
        set_system_error(error, static_cast<DWORD>(status));
        return false;
    }
    return true;
}

UserStoreLock::UserStoreLock(std::chrono::milliseconds patience) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kMutexName);
    if (mutex == nullptr) return;
    // A holder that ended without letting go leaves the mutex abandoned:
    // it is then ours all the same.
    DWORD waited = WaitForSingleObject(mutex, static_cast<DWORD>(patience.count()));
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(mutex);
}

UserStoreLock::~UserStoreLock() {
    if (!held()) return;
    HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

}  // namespace vantrel
