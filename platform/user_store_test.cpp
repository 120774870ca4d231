// Tests of the per-user store on POSIX: where the value lives, whole
// replacement, failures and the lock between launches.
#include "platform/user_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/temp_dir.h"
#include "tests/test_support.h"

namespace vantrel {
namespace {

using testing::read_all;
using testing::ScopedEnv;
using testing::TempDir;

// Drives the store through files in a TempDir, with the environment redirected by ScopedEnv. The
// store looks its folder up afresh on each call, so a test can change it midway. Files are also
// checked directly, not just through the store's own reads.
TEST(UserStore, LivesUnderTheStateFolder) {
    TempDir dir;
    std::string home = dir.file("home");
    std::string state = dir.file("state");
    struct Case {
        const char* xdg_state_home;  // nullptr: unset
        std::string expected;
    };
    const Case cases[] = {
        {state.c_str(), state + "/quellan/vantrel/value"},
        {nullptr, home + "/.local/state/quellan/vantrel/value"},
        {"", home + "/.local/state/quellan/vantrel/value"},
        {"relative/state", home + "/.local/state/quellan/vantrel/value"},
    };
    ScopedEnv set_home("HOME", home.c_str());
    for (const Case& c : cases) {
        ScopedEnv set_state("XDG_STATE_HOME", c.xdg_state_home);
        Error error;
        ASSERT_TRUE(write_user_value("where", &error)) << error.text;
        EXPECT_EQ(read_all(c.expected), "where") << c.expected;
        // Three cases share one path; without this, a write that went elsewhere could pass on the
        // file left by the case before.
        std::filesystem::remove(c.expected);
    }
}

TEST(UserStore, ReplacesTheValueWholeAndLeavesNothingElse) {
    TempDir dir;
    ScopedEnv set_state("XDG_STATE_HOME", dir.path().c_str());
    Error error;
    std::optional<std::string> missing = read_user_value(&error);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(error.not_found);

    // The last string is given a length because a plain literal would end at its zero byte; the
    // store has to hand back raw bytes unchanged.
    const std::string values[] = {"2024-12-01 12:00:00,/w/a,b.txt", "短い", "",
                                  std::string("raw \xff\0 bytes", 11)};
    for (const std::string& value : values) {
        ASSERT_TRUE(write_user_value(value, &error)) << error.text;
        EXPECT_EQ(read_user_value(&error), value);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("quellan/vantrel"))) {
        names.push_back(entry.path().filename().string());
    }
    // A temporary file left behind would show up here as ".value-" and six characters. No
    // UserStoreLock was made, so there is no value.lock either.
    EXPECT_EQ(names, std::vector<std::string>{"value"});
}

TEST(UserStore, FailuresCarryTheSystemText) {
    TempDir dir;
    dir.write("file", "a regular file");
    // A folder in the value's place can be opened for reading but not read, and rename() cannot
    // put a file over it: both give EISDIR.
    std::filesystem::create_directories(dir.file("folder/quellan/vantrel/value"));
    struct Case {
        std::string state;
        const char* text;
    };
    const Case cases[] = {
        {dir.file("file/state"), "Not a directory"},  // the key cannot be made
        {dir.file("folder"), "Is a directory"},       // something else holds the value's name
    };
    for (const Case& c : cases) {
        ScopedEnv set_state("XDG_STATE_HOME", c.state.c_str());
        Error read_error;
        EXPECT_FALSE(read_user_value(&read_error)) << c.state;
        EXPECT_FALSE(read_error.not_found) << c.state;
        EXPECT_EQ(read_error.text, c.text);
        Error write_error;
        EXPECT_FALSE(write_user_value("x", &write_error)) << c.state;
        EXPECT_EQ(write_error.text, c.text);
    }
}

TEST(UserStore, LockIsExclusiveAndWaitsOnlySoLong) {
    using std::chrono::milliseconds;
    TempDir dir;
    ScopedEnv set_state("XDG_STATE_HOME", dir.path().c_str());
    {
        // Zero patience still tries flock() once before the deadline is looked at.
        UserStoreLock first(milliseconds(0));
        ASSERT_TRUE(first.held());
        auto start = std::chrono::steady_clock::now();
        // flock() ties the lock to the open file, not to the process, so a second open() here
        // conflicts just as another launch would.
        UserStoreLock second(milliseconds(50));
        EXPECT_FALSE(second.held());
        EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(50));
    }
    UserStoreLock again(milliseconds(0));
    EXPECT_TRUE(again.held());

    dir.write("file", "a regular file");
    ScopedEnv unusable("XDG_STATE_HOME", dir.file("file/state").c_str());
    auto start = std::chrono::steady_clock::now();
    // The default patience is ten seconds, but the folder cannot be made, so the constructor
    // returns before it starts to wait.
    UserStoreLock none;
    EXPECT_FALSE(none.held());
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1000));
}

}  // namespace
}  // namespace vantrel
