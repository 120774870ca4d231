// A test fixture for launches that use the user store: a store of the test's
// own under a temporary $XDG_STATE_HOME, the log lines each test writes, and
// the reports it leaves. Local times as the store writes them.
#ifndef VANTREL_TESTS_USER_STORE_FIXTURE_H_
#define VANTREL_TESTS_USER_STORE_FIXTURE_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/dlog.h"
#include "pairing/pairing.h"
#include "platform/clock.h"
#include "platform/user_store.h"
#include "tests/temp_dir.h"
#include "tests/test_support.h"

namespace vantrel::testing {

inline TimePoint at(const char* local_time, int millis = 0) {
    return *parse_local_time(local_time, pairing_time_format) + std::chrono::milliseconds(millis);
}

inline std::string stamp(TimePoint time) { return format_local_time(time, pairing_time_format); }

class UserStoreTest : public ::testing::Test {
  protected:
    UserStoreTest() { new_messages(); }

    // The message field of each log line written since the last call.
    std::vector<std::string> new_messages() {
        std::string path = process_log().log_path();
        std::string text = path.empty() ? "" : read_all(path);
        std::vector<std::string> messages;
        size_t pos = std::min(log_offset_, text.size());
        for (size_t end; (end = text.find('\n', pos)) != std::string::npos; pos = end + 1) {
            std::string line = text.substr(pos, end - pos);
            size_t second = line.find(", ", line.find(", ") + 2);
            messages.push_back(line.substr(second + 2));
        }
        log_offset_ = text.size();
        return messages;
    }

    std::string stored() {
        Error error;
        return read_user_value(&error).value_or("<nothing>");
    }

    void store(const std::string& value) {
        Error error;
        ASSERT_TRUE(write_user_value(value, &error)) << error.text;
    }

    void forget_store() { std::filesystem::remove_all(dir_.file("state")); }

    // A $XDG_STATE_HOME under which the store cannot be used, and why.
    struct UnusableStore {
        std::string state;
        const char* why;
    };
    // Two such folders, made in the test's own folder: one where the store's
    // folder cannot be made, one where the stored value cannot be read.
    std::vector<UnusableStore> unusable_stores() {
        dir_.write("file", "a regular file");
        std::filesystem::create_directories(dir_.file("folder/quellan/vantrel/value"));
        return {{dir_.file("file/state"), "Not a directory"},
                {dir_.file("folder"), "Is a directory"}};
    }

    std::vector<std::string> reports() {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
            if (entry.path().extension() == ".xlsx") found.push_back(entry.path().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // The process log keeps the folder of its first line: it settles in a
    // folder of its own before the store's folder changes with each test.
    static void SetUpTestSuite() {
        ScopedEnv state("XDG_STATE_HOME", process_log_folder().c_str());
        dlog("-, user store tests");
    }

    TempDir dir_;
    ScopedEnv state_{"XDG_STATE_HOME", dir_.file("state").c_str()};
    // Each test reads only the log lines written since it began.
    size_t log_offset_ = 0;
};

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_USER_STORE_FIXTURE_H_
