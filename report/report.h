// The report operation: builds the whole review workbook for two paths and
// saves it once.
#ifndef VANTREL_REPORT_REPORT_H_
#define VANTREL_REPORT_REPORT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/comparison_options.h"
#include "git/git_repository.h"

namespace vantrel {

// The first line of every failed save's message.
inline constexpr std::string_view not_saved_text = "e: 指定されたファイルに保存できませんでした";

struct ReportOutcome {
    bool saved = false;
    std::string path;   // the report path, saved or not
    std::string error;  // when not saved: not_saved_text
    // When refused before building, or when memory ran out: the reason, in
    // English, which standard error shows.
    std::string why;
    // When not saved: the reason as far as known, in English, which the
    // failure boxes show (`why` when that is set).
    std::string reason;
};

// Compares `left_path` (left) with `right_path` (right) as `options` say and
// saves the workbook to `report_path`, a target the user chose. Only the
// save's outcome comes back; everything else is logged. Memory running out is
// a failed save like any other: whatever was built is freed and its temporary
// file removed. Options other than the defaults are stated on the summary
// sheet and in the log. With `carry_from`, an earlier report of this program,
// the reviewers' marks of its differing rows go to the same rows of the new
// report (CarriedReview); an earlier report that cannot be read is a failure
// before anything is built, and that file is only ever read.
ReportOutcome write_report(const std::string& report_path, const std::string& left_path,
                           const std::string& right_path, const ComparisonOptions& options = {},
                           const std::string& carry_from = {});

// As write_report, into `report_path`, a name that this process has just claimed
// (claim_report_path: an empty file of its own, which may lie in a compared
// folder).
ReportOutcome write_report_into_claim(const std::string& report_path, const std::string& left_path,
                                      const std::string& right_path,
                                      const ComparisonOptions& options = {},
                                      const std::string& carry_from = {});

// One side of a report of two revisions: the revision as given, and the
// commit it names.
struct RevisionSide {
    std::string revision;
    GitCommit commit;
};

// How the summary names a revision: "v1.4 (abc1234, 2026-12-01 10:00
// +0900)", the commit's time where its committer was, with that offset.
std::string revision_label(const std::string& revision, const GitCommit& commit);

// As write_report, for the trees of two commits of `repository` read from
// its object database, or without `right` for the tree of `left` against the
// working tree (its index's paths, and with `untracked` the files git
// neither tracks nor ignores), limited to `paths` (paths in the tree; all
// when empty). The report must not go inside the repository's git folder.
// `chosen` as for write_report (true) and write_report_into_claim (false).
ReportOutcome write_commits_report(const std::string& report_path,
                                   const GitRepository& repository, const RevisionSide& left,
                                   const std::optional<RevisionSide>& right, bool untracked,
                                   const std::vector<std::string>& paths,
                                   const ComparisonOptions& options, const std::string& carry_from,
                                   bool chosen);

}  // namespace vantrel

#endif  // VANTREL_REPORT_REPORT_H_
