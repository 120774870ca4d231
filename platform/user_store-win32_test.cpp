// The per-user store on Windows: the registry value's states as the store
// reads them, and the named mutex that serialises exchanges.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "platform/user_store.h"

namespace vantrel {
namespace {

// Runs the store against the current user's registry key, deleting whatever is stored there.
// RegistryStates sets up states with delete_key() and set_raw(), which bypass write_user_value(),
// then reads them through the store. TheLockKeepsOthersOut contends for the named mutex from
// second threads.
constexpr const wchar_t* kKey = L"Software\\quellan\\vantrel";

void delete_key() { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }

void set_raw(DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    if (data != nullptr) {
        ASSERT_EQ(RegSetValueExW(key, L"value", 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

TEST(UserStoreWin32, RegistryStates) {
    delete_key();
    Error error;
    EXPECT_FALSE(read_user_value(&error));  // no key
    EXPECT_TRUE(error.not_found) << error.text;

    set_raw(REG_SZ, nullptr, 0);  // the key without the value
    // Cleared so that not_found cannot be left over from the read before.
    error = {};
    EXPECT_FALSE(read_user_value(&error));
    EXPECT_TRUE(error.not_found) << error.text;

    const DWORD number = 7;
    set_raw(REG_DWORD, &number, sizeof number);  // a value of another type
    error = {};
    EXPECT_FALSE(read_user_value(&error));
    EXPECT_FALSE(error.not_found);
    EXPECT_FALSE(error.text.empty());

    const wchar_t unterminated[] = {L'a', L',', L'b'};  // REG_SZ without its zero
    set_raw(REG_SZ, unterminated, sizeof unterminated);
    EXPECT_EQ(read_user_value().value_or("-"), "a,b");

    // The empty text is stored as its terminating zero alone, which the read strips again;
    // value_or("-") keeps it apart from a failed read.
    const char* values[] = {"2024-05-01 13:45:07,C:\\日本\\ü 한.txt", "2024-05-01 13:45:07,", ""};
    for (const char* value : values) {
        ASSERT_TRUE(write_user_value(value, &error)) << error.text;
        EXPECT_EQ(read_user_value().value_or("-"), value);
    }
    delete_key();
}

TEST(UserStoreWin32, TheLockKeepsOthersOut) {
    bool other_held = true;
    {
        UserStoreLock lock;
        ASSERT_TRUE(lock.held());
        // A mutex can be taken again by the thread that owns it, so the rival has to be another
        // thread.
        std::thread([&] {
            other_held = UserStoreLock(std::chrono::milliseconds(50)).held();
        }).join();
        EXPECT_FALSE(other_held);
    }
    // The first lock went with its scope, so the same short wait now succeeds.
    std::thread([&] { other_held = UserStoreLock(std::chrono::milliseconds(50)).held(); }).join();
    EXPECT_TRUE(other_held);
}

}  // namespace
}  // namespace vantrel
