// The levels of a folder walk read ahead on a worker thread: each pair of
// folders listed, its common files compared (their digests taken) and every
// entry given its kind, in the order the walk writes them (depth first,
// entries in name order), while the walk writes the rows and detail sheets
// of the levels before. What the walk gets does not depend on the timing.
//
// Threads: the thread that makes a FolderLevels calls next() and finish();
// the worker owns the levels still to read (and the folders seen) until
// finish() or the destructor has ended it; the queue between them is shared.
#ifndef VANTREL_REPORT_FOLDER_LEVELS_H_
#define VANTREL_REPORT_FOLDER_LEVELS_H_

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compare/file_digest.h"
#include "compare/folder_compare.h"
#include "platform/error.h"
#include "report/level_source.h"
#include "report/levels_ahead.h"

namespace vantrel {

class FolderLevels : public LevelSource {
  public:
    // Starts reading the levels below `left` and `right`, leaving out the
    // names of `excluded` and those matching `excluded_patterns`: ahead on a
    // worker when `parallelism` is above 1, else each when next() asks.
    // What is found on one side only is taken as `one_sided` says
    // (LevelEntry::missing).
    FolderLevels(std::string left, std::string right, std::vector<ExcludedName> excluded,
                 std::vector<std::string> excluded_patterns, OneSided one_sided,
                 unsigned parallelism);
    FolderLevels(const FolderLevels&) = delete;
    FolderLevels& operator=(const FolderLevels&) = delete;

    FolderLevel next() override;
    void finish() override;
    std::string entry_path(std::string_view folder, std::string_view name) const override;
    // compare_text_files() and judge_by_bytes() on the two paths.
    std::optional<TextComparison> compare_text(const std::string& left, const std::string& right,
                                               const ComparisonOptions& options,
                                               FileDigests* digests) override;
    std::vector<OneSidedFile> one_sided_files() override;
    std::optional<std::string> read_one_sided(const OneSidedFile& file, FileDigests* digests,
                                              std::string* why) override;
    PlainVerdict untext_verdict(const std::string& left, const std::string& right,
                                FileDigests* digests) override;
    bool compares_ahead() const override { return true; }

  private:
    // Reads the next level of the walk; nothing when there is none.
    std::optional<FolderLevel> read_one();

    std::vector<ExcludedName> excluded_;
    std::vector<std::string> patterns_;
    OneSided one_sided_;
    std::pair<std::string, std::string> tops_;
    // The pairs of folders still to read, the next one last; `missing` names
    // the side of a folder found on one side only.
    struct PendingPair {
        std::string left, right;
        MissingSide missing;
    };
    std::vector<PendingPair> pending_;
    std::set<std::pair<NodeId, NodeId>> visited_;

    // Last, so destroyed first: the worker stops while what it reads still is.
    LevelsAhead ahead_;
};

}  // namespace vantrel

#endif  // VANTREL_REPORT_FOLDER_LEVELS_H_
