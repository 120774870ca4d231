// Tests of launch pairing: what waits in the store and for how long, values
// that are not pairing values, store failures, and one-path launches in a row.
#include "pairing/pairing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/dlog.h"
#include "platform/user_store.h"
#include "report/report_path.h"
#include "shell/one_path_mode.h"
#include "tests/temp_dir.h"
#include "tests/test_support.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempDir;

TimePoint at(const char* local_time, int millis = 0) {
    return *parse_local_time(local_time, pairing_time_format) + std::chrono::milliseconds(millis);
}

std::string stamp(TimePoint time) { return format_local_time(time, pairing_time_format); }

class Pairing : public ::testing::Test {
  protected:
    Pairing() { new_messages(); }

    // The message field of each log line written since the last call.
    std::vector<std::string> new_messages() {
        std::string path = process_log().log_path();
        std::string text = path.empty() ? "" : testing::read_all(path);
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

    void forget_store() { fs::remove_all(dir_.file("state")); }

    std::vector<std::string> reports() {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
            if (entry.path().extension() == ".xlsx") found.push_back(entry.path().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // The process log keeps the folder of its first line: it settles in a
    // folder of its own before the store's folder changes with each test.
    static void SetUpTestSuite() {
        ScopedEnv state("XDG_STATE_HOME", testing::process_log_folder().c_str());
        dlog("-, pairing tests");
    }

    TempDir dir_;
    ScopedEnv state_{"XDG_STATE_HOME", dir_.file("state").c_str()};
    // Each test reads only the log lines written since it began.
    size_t log_offset_ = 0;
};

TEST_F(Pairing, WhatWaitsInTheStore) {
    const TimePoint noon = at("2024-12-01 12:00:00");
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // nothing: no store yet
        TimePoint now;
        std::string waits;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"no store", std::nullopt, noon, "", {"w, FileNotFoundError"}},
        {"a cleared pair", "2024-12-01 11:59:50,", noon, "", {}},
        {"fresh", "2024-12-01 11:59:50,/w/a.txt", noon, "/w/a.txt", {}},
        {"30 s exactly", "2024-12-01 11:59:30,/w/a.txt", noon, "/w/a.txt", {}},
        {"30.5 s", "2024-12-01 11:59:30,/w/a.txt", at("2024-12-01 12:00:00", 500), "", {}},
        {"stale", "2024-12-01 11:59:29,/w/a.txt", noon, "", {}},
        {"clock set back", "2024-12-01 12:00:20,/w/a.txt", noon, "/w/a.txt", {}},
        {"clock set back too far", "2024-12-01 12:00:31,/w/a.txt", noon, "", {}},
        {"commas in the path", "2024-12-01 11:59:50,/w/a,b,,c.txt", noon, "/w/a,b,,c.txt", {}},
    };
    for (const Case& c : cases) {
        forget_store();
        if (c.stored) store(*c.stored);
        new_messages();
        FixedClock clock(c.now);
        EXPECT_EQ(exchange_waiting_path("/w/new.txt", clock), c.waits) << c.name;
        EXPECT_EQ(new_messages(), c.log) << c.name;
        EXPECT_EQ(stored(), stamp(c.now) + ",/w/new.txt") << c.name;
    }
}

TEST_F(Pairing, StoredTimesDropTheFraction) {
    // Stored at 12:00:00.9 as 12:00:00: a launch at 12:00:30.5, only 29.6 s
    // later, is already out of the window.
    const std::pair<int, const char*> cases[] = {{30000, "/w/a.txt"}, {30500, ""}};
    for (auto [millis, waits] : cases) {
        forget_store();
        FixedClock clock(at("2024-12-01 12:00:00", 900));
        EXPECT_EQ(exchange_waiting_path("/w/a.txt", clock), "");
        EXPECT_EQ(stored(), "2024-12-01 12:00:00,/w/a.txt");
        clock.set(at("2024-12-01 12:00:00", millis));
        EXPECT_EQ(exchange_waiting_path("/w/b.txt", clock), waits) << millis;
    }
}

TEST_F(Pairing, ValuesOfAnotherFormWaitForNothing) {
    const std::string values[] = {
        "",
        "2024-12-01 11:59:50 /w/a.txt",
        "2024/12/01 11:59:50,/w/a.txt",
        "2024-12-01T11:59:50,/w/a.txt",
        "2024-12-01 11:59:50.5,/w/a.txt",
        "2024-13-01 11:59:50,/w/a.txt",
        ",/w/a.txt",
        "/w/a.txt,2024-12-01 11:59:50",
        "2024-12-01 11:59:50,/w/\xff.txt",
        std::string("2024-12-01 11:59:50,/w/a\0b.txt", 30),
    };
    FixedClock clock(at("2024-12-01 12:00:00"));
    for (const std::string& value : values) {
        store(value);
        new_messages();
        EXPECT_EQ(exchange_waiting_path("/w/new.txt", clock), "") << value;
        EXPECT_EQ(new_messages(), std::vector<std::string>{}) << value;
        EXPECT_EQ(stored(), "2024-12-01 12:00:00,/w/new.txt") << value;
    }
}

TEST_F(Pairing, AnUnusableStoreEndsTheLaunchWithStatus1AndSaysWhy) {
    dir_.write("file", "a regular file");
    std::filesystem::create_directories(dir_.file("folder/quellan/vantrel/value"));
    std::string a = dir_.write("a/A.txt", "a\n");
    struct Case {
        std::string state;  // $XDG_STATE_HOME
        const char* why;
    };
    const Case cases[] = {
        {dir_.file("file/state"), "Not a directory"},  // the store's folder cannot be made
        {dir_.file("folder"), "Is a directory"},       // the stored value cannot be read
    };
    for (const Case& c : cases) {
        ScopedEnv state("XDG_STATE_HOME", c.state.c_str());
        const std::string where = c.state + "/quellan/vantrel/value";
        FixedClock clock(at("2024-12-01 12:00:00"));
        Error error;
        EXPECT_EQ(exchange_waiting_path("/w/a.txt", clock, &error), std::nullopt) << c.state;
        EXPECT_EQ(error.text, c.why);
        EXPECT_EQ(new_messages(), std::vector<std::string>{"e, " + std::string(c.why)});

        std::vector<FailureNotice> told;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run_one_path_mode(a, clock, [&](const FailureNotice& n) { told.push_back(n); }),
                  1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "vantrel: cannot use the pairing store " + where + ": " + c.why + "\n");
        EXPECT_EQ(new_messages(), (std::vector<std::string>{
                                      "e, " + std::string(c.why),
                                      "e, Cannot use the pairing store " + where + ": " + c.why}));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(box_text(told[0]), "The pairing store cannot be used\n" + where + "\n" + c.why);
        EXPECT_EQ(reports(), std::vector<std::string>{});
    }
}

TEST_F(Pairing, LaunchesPairTwoByTwo) {
    // A waits, B pairs with A and clears the store, so C waits again and D
    // pairs with C. Each report goes next to the earlier path.
    for (const char* folder : {"a", "b", "c", "d"}) fs::create_directory(dir_.file(folder));
    std::string a = dir_.write("a/A.txt", "same\nleft\n");
    std::string b = dir_.write("b/B.txt", "same\nright\n");
    std::string c = dir_.write("c/C.txt", "c\n");
    std::string d = dir_.write("d/D.txt", "d\n");
    const TimePoint start = at("2024-12-01 12:00:00");
    FixedClock clock(start);
    auto report_in = [&](const char* folder, int after_seconds) {
        return dir_.file(std::string(folder) + "/" +
                         default_report_name(start + std::chrono::seconds(after_seconds)));
    };
    const std::string report_ab = report_in("a", 5), report_cd = report_in("c", 15);
    struct Launch {
        std::string path;
        int after_seconds;
        std::string report;  // "" when the launch only waits
        std::vector<std::string> log;
    };
    const Launch launches[] = {
        {a, 0, "", {"w, FileNotFoundError"}},
        {b, 5, report_ab, {"-, --- start", "-, " + report_ab + " に保存しました"}},
        {c, 10, "", {}},
        {d, 15, report_cd, {"-, --- start", "-, " + report_cd + " に保存しました"}},
    };
    std::vector<std::string> expected_reports;
    for (const Launch& launch : launches) {
        clock.set(start + std::chrono::seconds(launch.after_seconds));
        EXPECT_EQ(run_one_path_mode(launch.path, clock), 0);
        EXPECT_EQ(new_messages(), launch.log) << launch.path;
        if (!launch.report.empty()) expected_reports.push_back(launch.report);
        EXPECT_EQ(reports(), expected_reports) << launch.path;
        // A waiting launch leaves its path; a pairing one leaves none.
        EXPECT_EQ(stored(), stamp(clock.now()) + "," + (launch.report.empty() ? launch.path : ""));
    }
}

}  // namespace
}  // namespace vantrel
