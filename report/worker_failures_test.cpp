// Tests of a report whose workers fail: whichever worker throws, the report
// is the same failed save as when the calling thread throws (the reason,
// the earlier file at the target intact, no temporary file left); a worker
// whose thread cannot be started is done on the calling thread instead, and
// the report is the one that one thread writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/worker.h"
#include "report/report.h"
#include "tests/temp_dir.h"
#include "tests/test_support.h"
#include "xlsx/sheet_cells.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempDir;

// Two trees that keep every worker busy: a sub-folder (levels read ahead),
// several differing text files in one level (a pair compared ahead) and
// detail sheets (rows deflated; the saved file checked).
void make_trees(const TempDir& dir) {
    for (const char* side : {"L", "R"}) {
        fs::create_directories(dir.file(std::string(side) + "/sub"));
        for (const char* name : {"a.txt", "b.txt", "c.txt", "sub/d.txt"}) {
            std::string text;
            for (int line = 0; line < 200; ++line) {
                text += "line " + std::to_string(line) + (line % 7 == 0 ? side : "") + "\n";
            }
            dir.write(std::string(side) + "/" + name, text);
        }
        dir.write(std::string(side) + "/same.txt", "same\n");
    }
}

// The detail sheets' cells, sheet by sheet, as texts.
std::vector<std::vector<std::string>> detail_cells(const std::string& path) {
    SavedWorkbook book(path);
    std::vector<std::vector<std::string>> sheets;
    for (const std::string& title : book.sheet_titles()) {
        if (!title.starts_with("sh")) continue;
        std::optional<SheetCells> cells = book.sheet(title);
        sheets.emplace_back();
        if (!cells) continue;
        for (uint32_t row = 1; row <= cells->last_row(); ++row) {
            for (uint16_t col = 1; col <= 12; ++col) sheets.back().emplace_back(cells->at(row, col));
        }
    }
    return sheets;
}

int files_in(const std::string& folder) {
    return static_cast<int>(std::distance(fs::directory_iterator(folder), {}));
}

// A report written by `report` (to its target, with its options), with each
// of `workers` throwing and then failing to start in turn, against the
// report of one thread.
void check_worker_faults(
    const TempDir& dir, std::initializer_list<std::string_view> workers,
    const std::function<ReportOutcome(const std::string&, const ComparisonOptions&)>& report) {
    fs::create_directories(dir.file("out"));
    fs::create_directories(dir.file("tmp"));
    ScopedEnv temp("TMPDIR", dir.file("tmp").c_str());
    ScopedEnv state("XDG_STATE_HOME", dir.file("state").c_str());
    ComparisonOptions two_threads;
    two_threads.parallelism = 2;

    const std::string one_thread_report = dir.file("one.xlsx");
    ASSERT_TRUE(report(one_thread_report, {}).saved);
    const auto one_thread_cells = detail_cells(one_thread_report);
    ASSERT_EQ(one_thread_cells.size(), 4u);  // a, b, c and sub/d

    for (std::string_view worker : workers) {
        for (WorkerFault fault : {WorkerFault::kThrows, WorkerFault::kCannotStart}) {
            const bool throws = fault == WorkerFault::kThrows;
            SCOPED_TRACE(std::string(worker) + (throws ? ", throws" : ", no thread"));
            const std::string target = dir.write("out/report.xlsx", "the earlier report");
            inject_worker_fault(worker, fault);
            ReportOutcome outcome = report(target, two_threads);
            inject_worker_fault(worker, WorkerFault::kNone);
            EXPECT_EQ(outcome.saved, !throws);
            EXPECT_EQ(files_in(dir.file("out")), 1);  // no temporary file
            EXPECT_EQ(files_in(dir.file("tmp")), 0);  // no spill file or folder
            if (throws) {
                EXPECT_EQ(outcome.error, not_saved_text);
                EXPECT_EQ(outcome.why, "out of memory");
                EXPECT_EQ(outcome.reason, "out of memory");
                EXPECT_EQ(testing::read_all(target), "the earlier report");
            } else {
                EXPECT_EQ(detail_cells(target), one_thread_cells);
            }
        }
    }
}

TEST(WorkerFailures, AreFailedSavesOrWorkDoneOnTheCallingThread) {
    TempDir dir;
    make_trees(dir);
    check_worker_faults(dir,
                        {worker_name::kFolderLevels, worker_name::kTextPairAhead,
                         worker_name::kRowsDeflater, worker_name::kSavedFileCheck},
                        [&](const std::string& target, const ComparisonOptions& options) {
                            return write_report(target, dir.file("L"), dir.file("R"), options);
                        });
}

// The same for two commits of a repository, whose levels are read ahead
// through a repository of the worker's own.
TEST(WorkerFailures, OfTwoCommitsAreFailedSavesOrWorkDoneOnTheCallingThread) {
    TempDir dir;
    make_trees(dir);
    const std::string repo = dir.file("repo");
    const std::string git = "git -C '" + repo +
                            "' -c user.name=T -c user.email=t@example.org -c commit.gpgsign=false ";
    for (const char* side : {"L", "R"}) {
        fs::remove_all(repo + "/sub");
        fs::copy(dir.file(side), repo,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::string commit = git + "add -A && " + git + "commit -q -m " + side + " && " +
                                   git + "tag " + side;
        ASSERT_EQ(std::system(((side[0] == 'L' ? git + "init -q && " : "") + commit).c_str()), 0);
    }
    Error error;
    std::optional<GitRepository> repository = GitRepository::discover(repo, &error);
    ASSERT_TRUE(repository) << error.text;
    const RevisionSide left{"L", *repository->resolve_commit("L", &error)};
    const RevisionSide right{"R", *repository->resolve_commit("R", &error)};
    check_worker_faults(dir,
                        {worker_name::kFolderLevels, worker_name::kRowsDeflater,
                         worker_name::kSavedFileCheck},
                        [&](const std::string& target, const ComparisonOptions& options) {
                            return write_commits_report(target, *repository, left, right, false,
                                                        {}, options, "", true);
                        });
}

}  // namespace
}  // namespace vantrel
