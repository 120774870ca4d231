// Tests of the diagnostic log: line format, counting, rotation and failures.
#include "base/dlog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/system_text.h"
#include "tests/temp_dir.h"

namespace vantrel {
namespace {

using testing::read_all;
using testing::TempDir;

std::string lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "old line\n";
    return text;
}

int count_lines(const std::string& path) {
    std::string text = read_all(path);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(DiagnosticLog, WritesTheLineFormatWithPaddedSourceLines) {
    TempDir dir;
    FixedClock clock(std::chrono::system_clock::now());
    DiagnosticLog log(clock, dir.path());
    log.write("-, --- start", 42);
    log.write("w, five digits", 12345);
    EXPECT_EQ(log.log_path(), dir.file("vantrel.log"));
    EXPECT_EQ(log.old_log_path(), dir.file("vantrel_old.log"));
    std::string stamp = format_local_time(clock.now(), "%y/%m/%d %H:%M:%S");
    EXPECT_EQ(read_all(log.log_path()),
              stamp + ", 0042, -, --- start\n" + stamp + ", 12345, w, five digits\n");
    EXPECT_EQ(log.line_count(), 2);
}

TEST(DiagnosticLog, ControlCharactersInAMessageCannotForgeALine) {
    // A file name with a line break and a terminal's escape sequence in it.
    TempDir dir;
    FixedClock clock(std::chrono::system_clock::now());
    DiagnosticLog log(clock, dir.path());
    log.write("e, No such file or folder: a\n26/01/01 00:00:00, 0001, -, forged\x1B]0;x\x07\xC2\x9B",
              1);
    const std::string stamp = format_local_time(clock.now(), "%y/%m/%d %H:%M:%S");
    EXPECT_EQ(read_all(log.log_path()),
              stamp +
                  ", 0001, e, No such file or folder: a\\n26/01/01 00:00:00, 0001, -, "
                  "forged\\x1B]0;x\\x07\\u009B\n");
    EXPECT_EQ(log.line_count(), 1);
}

TEST(DiagnosticLog, CallSiteLineComesFromSourceLocation) {
    // The process log finds its folder at its first call and keeps it.
    const std::string log = testing::process_log_folder() + "/quellan/vantrel/vantrel.log";
    testing::ScopedEnv state("XDG_STATE_HOME", testing::process_log_folder().c_str());
    unsigned expected = __LINE__ + 1;
    dlog("-, from the test");
    EXPECT_EQ(process_log().log_path(), log);
    std::string text = read_all(log);
    char number[64];
    snprintf(number, sizeof number, ", %04u, -, from the test\n", expected);
    EXPECT_TRUE(text.ends_with(number)) << text;
}

TEST(DiagnosticLog, LinesHeldOnAWorkerAreWrittenLaterInOrderWithTheirSourceLines) {
    const std::string log = testing::process_log_folder() + "/quellan/vantrel/vantrel.log";
    testing::ScopedEnv state("XDG_STATE_HOME", testing::process_log_folder().c_str());
    HeldLog held;
    unsigned first = 0;
    std::thread worker([&] {
        HoldLog hold(&held);
        first = __LINE__ + 1;
        dlog("-, held one");
        dlog("-, held two");
    });
    worker.join();
    dlog("-, written first");
    held.write();
    std::string text = read_all(log);
    size_t at = text.rfind("-, written first\n");
    ASSERT_NE(at, std::string::npos) << text;
    std::string rest = text.substr(at);
    char one[64], two[64];
    snprintf(one, sizeof one, ", %04u, -, held one\n", first);
    snprintf(two, sizeof two, ", %04u, -, held two\n", first + 1);
    size_t one_at = rest.find(one);
    ASSERT_NE(one_at, std::string::npos) << rest;
    EXPECT_NE(rest.find(two, one_at), std::string::npos) << rest;
}

TEST(DiagnosticLog, RotatesRightAfterTheLineThatPassesTheLimit) {
    struct Case {
        const char* name;
        int existing_lines;  // -1: no current log
        bool unreadable;     // the current log is not valid UTF-8
        int writes;
        int expect_current;   // lines in vantrel.log afterwards (-1: absent)
        int expect_previous;  // lines in vantrel_old.log afterwards
    };
    const Case cases[] = {
        {"no log yet", -1, false, 1, 1, 1},
        {"1000 lines", 1000, false, 1, -1, 1001},
        {"1000 lines, two writes", 1000, false, 2, 1, 1001},
        {"400 lines, 600 writes", 400, false, 600, 1000, 1},
        {"400 lines, 601 writes", 400, false, 601, -1, 1001},
        {"unreadable", 0, true, 1, -1, 2},
        {"fresh log, 1001 writes", -1, false, 1001, -1, 1001},
    };
    namespace fs = std::filesystem;
    for (const Case& c : cases) {
        TempDir dir;
        if (c.existing_lines >= 0) dir.write("vantrel.log", lines(c.existing_lines));
        if (c.unreadable) dir.write("vantrel.log", "bad \xff\xfe bytes\n");
        dir.write("vantrel_old.log", "stale previous log\n");
        FixedClock clock(std::chrono::system_clock::now());
        DiagnosticLog log(clock, dir.path());
        for (int i = 0; i < c.writes; ++i) log.write("-, x", 1);
        EXPECT_EQ(fs::exists(dir.file("vantrel.log")) ? count_lines(dir.file("vantrel.log")) : -1,
                  c.expect_current)
            << c.name;
        EXPECT_EQ(count_lines(dir.file("vantrel_old.log")), c.expect_previous) << c.name;
    }
}

TEST(DiagnosticLog, LaunchesSharingTheLogCountEachOthersLines) {
    // Two logs on one folder stand for two launches: each sees the other's
    // lines, so the log rotates once, right after line 1,001, and no line is lost.
    namespace fs = std::filesystem;
    TempDir dir;
    dir.write("vantrel.log", lines(990));
    FixedClock clock(std::chrono::system_clock::now());
    DiagnosticLog first(clock, dir.path()), second(clock, dir.path());
    for (int i = 0; i < 10; ++i) {
        first.write("-, first", 1);
        second.write("-, second", 1);
    }
    EXPECT_EQ(count_lines(dir.file("vantrel_old.log")), 1001);
    EXPECT_EQ(count_lines(dir.file("vantrel.log")), 9);
    EXPECT_EQ(first.line_count(), 8);  // its last line was the 8th of the new log
    EXPECT_EQ(second.line_count(), 9);
}

TEST(DiagnosticLog, ThreadsLoggingAtOnceLoseNoLineAndRotateOnce) {
    // 500 lines in the log, then 4 threads of 200 lines each: the log rotates
    // right after its 1,001st line and keeps the last 299, every line whole.
    TempDir dir;
    dir.write("vantrel.log", lines(500));
    FixedClock clock(std::chrono::system_clock::now());
    DiagnosticLog log(clock, dir.path());
    constexpr int kThreads = 4, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < kLines; ++i) {
                log.write("-, thread " + std::to_string(t) + " line " + std::to_string(i), 7);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(count_lines(dir.file("vantrel_old.log")), 1001);
    EXPECT_EQ(count_lines(dir.file("vantrel.log")), 299);
    EXPECT_EQ(log.line_count(), 299);
    // Each thread's lines arrive whole, once each and in its own order.
    const std::regex whole(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d, 0007, -, thread (\d) line (\d+))");
    std::vector<int> next(kThreads, 0);
    std::istringstream both(read_all(dir.file("vantrel_old.log")) +
                            read_all(dir.file("vantrel.log")));
    int old_lines = 0;
    for (std::string line; std::getline(both, line);) {
        if (line == "old line") {
            ++old_lines;
            continue;
        }
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, whole)) << line;
        EXPECT_EQ(std::stoi(match[2]), next[std::stoi(match[1])]++) << line;
    }
    EXPECT_EQ(old_lines, 500);
    EXPECT_EQ(next, std::vector<int>(kThreads, kLines));
}

TEST(DiagnosticLog, CountsUniversalLineBreaksOfAnExistingLog) {
    TempDir dir;
    // CR LF, CR and LF each end a line, and a last line without a break counts.
    dir.write("vantrel.log", "a\r\nb\rc\nd");
    FixedClock clock(std::chrono::system_clock::now());
    DiagnosticLog log(clock, dir.path());
    log.write("-, x", 1);
    EXPECT_EQ(log.line_count(), 5);
}

TEST(DiagnosticLog, LivesInThePrivateStateFolder) {
    namespace fs = std::filesystem;
    TempDir dir;
    testing::ScopedEnv state("XDG_STATE_HOME", dir.file("state").c_str());
    FixedClock clock(std::chrono::system_clock::now());
    DiagnosticLog log(clock);
    log.write("-, x", 1);
    EXPECT_EQ(log.log_path(), dir.file("state/quellan/vantrel/vantrel.log"));
    EXPECT_EQ(count_lines(log.log_path()), 1);
    for (auto [path, mode] : {std::pair{dir.file("state"), fs::perms(0700)},
                              std::pair{dir.file("state/quellan"), fs::perms(0700)},
                              std::pair{dir.file("state/quellan/vantrel"), fs::perms(0700)},
                              std::pair{log.log_path(), fs::perms(0600)}}) {
        EXPECT_EQ(fs::status(path).permissions(), mode) << path;
    }
}

TEST(DiagnosticLog, LeavesALinkOrASpecialFileInItsPlaceAlone) {
    namespace fs = std::filesystem;
    TempDir dir;
    std::string victim = dir.write("victim", "not the log's\n");
    fs::create_directory(dir.file("logs"));
    FixedClock clock(std::chrono::system_clock::now());
    const std::string kinds[] = {"link to a file", "dangling link", "folder", "fifo"};
    for (const std::string& kind : kinds) {
        std::string place = dir.file("logs/vantrel.log");
        fs::remove_all(place);
        if (kind == "link to a file") fs::create_symlink(victim, place);
        if (kind == "dangling link") fs::create_symlink(dir.file("nowhere"), place);
        if (kind == "folder") fs::create_directory(place);
        if (kind == "fifo") {
            ASSERT_TRUE(testing::make_fifo(place));
        }
        DiagnosticLog log(clock, dir.file("logs"));
        log.write("-, x", 1);  // returns at once, even for the FIFO
        EXPECT_EQ(read_all(victim), "not the log's\n") << kind;
        EXPECT_FALSE(fs::exists(dir.file("nowhere"))) << kind;
        EXPECT_FALSE(fs::exists(dir.file("logs/vantrel_old.log"))) << kind;
    }
}

TEST(DiagnosticLog, AHugeLogRotatesUnread) {
    // 2 GiB of zero bytes hold no line break: read whole, they would count as
    // one line and cost seconds; by its size alone the log is full.
    namespace fs = std::filesystem;
    TempDir dir;
    fs::resize_file(dir.write("vantrel.log", ""), uint64_t{2} << 30);
    FixedClock clock(std::chrono::system_clock::now());
    DiagnosticLog log(clock, dir.path());
    auto start = std::chrono::steady_clock::now();
    log.write("-, x", 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(fs::exists(dir.file("vantrel.log")));
    EXPECT_EQ(fs::file_size(dir.file("vantrel_old.log")), (uint64_t{2} << 30) + 30);
    log.write("-, y", 1);
    EXPECT_EQ(count_lines(dir.file("vantrel.log")), 1);
}

TEST(DiagnosticLog, FailuresNeverReachTheCaller) {
    TempDir dir;
    FixedClock clock(std::chrono::system_clock::now());
    DiagnosticLog missing(clock, dir.file("no/such/folder"));
    missing.write("-, lost", 1);
    EXPECT_EQ(missing.line_count(), 0);

    // Bytes that are not UTF-8 (a file name's): written escaped where the
    // log is UTF-8; where the log's encoding cannot hold them, the line is lost.
    DiagnosticLog log(clock, dir.path());
    log.write("e, not UTF-8 \xff", 1);
    const bool kept = to_system_text("\xff").has_value();
    EXPECT_EQ(log.line_count(), kept ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(dir.file("vantrel.log")), kept);
    if (kept) {
        EXPECT_NE(read_all(dir.file("vantrel.log")).find("not UTF-8 \\xFF"), std::string::npos);
    }
}

}  // namespace
}  // namespace vantrel
