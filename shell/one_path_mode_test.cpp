// Tests of the one-path mode: launches in a row pair two by two, and a
// store that cannot be used ends the launch with status 1.
#include "shell/one_path_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "report/report_path.h"
#include "tests/user_store_fixture.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using OnePathMode = testing::UserStoreTest;
using testing::at;
using testing::ScopedEnv;
using testing::stamp;

// One failure must come out in three places, standard error, the log and the notice to `tell`,
// each with the store's location and the reason.
TEST_F(OnePathMode, AnUnusableStoreEndsTheLaunchWithStatus1AndSaysWhy) {
    std::string a = dir_.write("a/A.txt", "a\n");
    for (const UnusableStore& c : unusable_stores()) {
        ScopedEnv state("XDG_STATE_HOME", c.state.c_str());
        // The location that the messages must name lies under the folder just put in
        // XDG_STATE_HOME.
        const std::string where = c.state + "/quellan/vantrel/value";
        FixedClock clock(at("2024-12-01 12:00:00"));
        std::vector<FailureNotice> told;
        ::testing::internal::CaptureStderr();
        // No StandardError is passed, so the launch writes to the process's own std::cerr, which
        // is why that is captured around the call.
        EXPECT_EQ(run_one_path_mode(a, clock, [&](const FailureNotice& n) { told.push_back(n); }),
                  1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "vantrel: cannot use the pairing store " + where + ": " + c.why + "\n");
        // The bare reason is logged during the exchange, before run_one_path_mode gets its error
        // back; the line naming the store follows from store_failure.
        EXPECT_EQ(new_messages(), (std::vector<std::string>{
                                      "e, " + std::string(c.why),
                                      "e, Cannot use the pairing store " + where + ": " + c.why}));
        // Stops the test here when no notice came, since told[0] is read next.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(box_text(told[0]), "The pairing store cannot be used\n" + where + "\n" + c.why);
        // The launch returns before it reaches the report, so no file may appear.
        EXPECT_EQ(reports(), std::vector<std::string>{});
    }
}

TEST_F(OnePathMode, LaunchesPairTwoByTwo) {
    // A waits, B pairs with A and clears the store, so C waits again and D
    // pairs with C. Each report goes next to the earlier path.
    for (const char* folder : {"a", "b", "c", "d"}) fs::create_directory(dir_.file(folder));
    std::string a = dir_.write("a/A.txt", "same\nleft\n");
    std::string b = dir_.write("b/B.txt", "same\nright\n");
    std::string c = dir_.write("c/C.txt", "c\n");
    std::string d = dir_.write("d/D.txt", "d\n");
    const TimePoint start = at("2024-12-01 12:00:00");
    FixedClock clock(start);
    // A report is named after the clock at the launch that completes the pair, not the one that
    // waited: B comes 5 seconds after the start, so A's folder gets the name for second 5, and C's
    // the one for second 15.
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
    // Only the first launch logs FileNotFoundError, as there is no store yet. C finds the one that
    // B left with an empty path, and so waits without a log line. The launches are 5 seconds
    // apart, well inside the 30 second window.
    const Launch launches[] = {
        {a, 0, "", {"w, FileNotFoundError"}},
        {b, 5, report_ab, {"-, --- start", "-, " + report_ab + " に保存しました"}},
        {c, 10, "", {}},
        {d, 15, report_cd, {"-, --- start", "-, " + report_cd + " に保存しました"}},
    };
    std::vector<std::string> expected_reports;
    for (const Launch& launch : launches) {
        clock.set(start + std::chrono::seconds(launch.after_seconds));
        // Waiting and reporting both count as success, so the status alone does not tell them
        // apart.
        EXPECT_EQ(run_one_path_mode(launch.path, clock), 0);
        EXPECT_EQ(new_messages(), launch.log) << launch.path;
        if (!launch.report.empty()) expected_reports.push_back(launch.report);
        // The list grows by one report per pair, so this also shows that a waiting launch wrote
        // nothing and that the earlier report is still there.
        EXPECT_EQ(reports(), expected_reports) << launch.path;
        // A waiting launch leaves its path; a pairing one leaves none.
        EXPECT_EQ(stored(), stamp(clock.now()) + "," + (launch.report.empty() ? launch.path : ""));
    }
}

TEST_F(OnePathMode, ATerminalHearsOfTheWaitTheWarningsAndTheSavedReport) {
    // The second launch's path is a typo: its report's row says 比較失敗.
    fs::create_directory(dir_.file("a"));
    std::string a = dir_.write("a/A.txt", "a\n");
    std::string typo = dir_.file("a/typo.txt");
    const TimePoint start = at("2024-12-01 12:00:00");
    const std::string report = dir_.file("a/" + default_report_name(start));
    const std::string warning = typo + ": No such file or folder (its row says 比較失敗)";
    // The second round can start with a waiting launch again because the pairing in the first one
    // emptied the store.
    for (bool terminal : {true, false}) {
        SCOPED_TRACE(terminal ? "a terminal" : "a pipe or a file");
        // Both rounds use the same clock time and so expect the same report name. A file left from
        // the first round would let the exists check pass without a new report. In the first round
        // there is nothing to remove, which is no error.
        fs::remove(report);
        FixedClock clock(start);
        std::ostringstream first, second;
        EXPECT_EQ(run_one_path_mode(a, clock, {}, {}, {first, terminal}), 0);
        EXPECT_EQ(first.str(), terminal ? "vantrel: waiting up to 30 s for the second path (" +
                                              a + ")\n"
                                        : "");
        EXPECT_EQ(run_one_path_mode(typo, clock, {}, {}, {second, terminal}), 0);
        // The warning is printed with or without a terminal, and before the line about the saved
        // report, which only a terminal gets.
        EXPECT_EQ(second.str(), "vantrel: warning: " + warning + "\n" +
                                    (terminal ? "vantrel: report saved to " + report + "\n" : ""));
        EXPECT_TRUE(fs::exists(report));
        const std::vector<std::string> log = new_messages();
        // Searched for rather than compared as a whole, since the log also holds other lines, such
        // as the start of the run.
        EXPECT_NE(std::find(log.begin(), log.end(), "w, " + warning), log.end());
    }
}

}  // namespace
}  // namespace vantrel
