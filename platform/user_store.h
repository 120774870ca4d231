// The per-user store of one short text value that separate launches of the
// program hand to each other. On Windows it is the value "value" of the
// registry key HKEY_CURRENT_USER\Software\quellan\vantrel; elsewhere a file
// that mirrors that key under the user's state folder.
#ifndef VANTREL_PLATFORM_USER_STORE_H_
#define VANTREL_PLATFORM_USER_STORE_H_

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace vantrel {

// Where the value lives, as a person would look for it: the file's path, or
// the registry value's full name; "" when the user has no state folder.
std::string user_store_location();

// The stored text. The error's not_found says that the value, or the key
// (folder) that would hold it, does not exist.
std::optional<std::string> read_user_value(Error* error = nullptr);

// Replaces the stored text with `value` as one step (a reader sees the old
// text or the new one, never part of it), creating the key (folders) on the
// way.
bool write_user_value(std::string_view value, Error* error = nullptr);

// Holds the store against other processes for as long as it lives, so that a
// read and the write after it form one exchange. Waits at most `patience` for
// another holder to let go; when the lock cannot be had in that time, or at
// all, held() is false and the caller goes on without it.
class UserStoreLock {
  public:
    explicit UserStoreLock(std::chrono::milliseconds patience = std::chrono::seconds(10));
    ~UserStoreLock();
    UserStoreLock(const UserStoreLock&) = delete;
    UserStoreLock& operator=(const UserStoreLock&) = delete;

    bool held() const { return handle_ != -1; }

  private:
    std::intptr_t handle_ = -1;  // the platform's handle of the lock while held
};

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_USER_STORE_H_
