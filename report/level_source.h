// What the folder walk reads its two trees through: their levels in the
// walk's order, the paths of their entries, and the files of a pair that
// differs. Two folders on disk (folder_levels.h) or two commits of a git
// repository (commit_levels.h).
#ifndef VANTREL_REPORT_LEVEL_SOURCE_H_
#define VANTREL_REPORT_LEVEL_SOURCE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/comparison_options.h"
#include "compare/file_digest.h"
#include "compare/text_pair.h"
#include "report/folder_level.h"
#include "report/plain_verdict.h"

namespace vantrel {

// A file found on one side only, anywhere below the two tops: what the
// search for renamed files reads.
struct OneSidedFile {
    std::string path;       // as the walk names it (entry_path() from its side's top)
    std::string tree_path;  // below the top, "/" between names
    bool on_left = false;
    uint64_t size = 0;  // 0 also when the listing did not say
    std::string object = {};  // a commit's blob; "" for a file on disk
};

class LevelSource {
  public:
    virtual ~LevelSource() = default;

    // The next level: first the top one, then the levels of each common
    // folder where it sorts among its level's entries, depth first; a level
    // without paths when there is none. Rethrows what a worker threw.
    virtual FolderLevel next() = 0;
    // Stops any worker where it is and rethrows what it threw: for a walk
    // that is done, or stops early.
    virtual void finish() = 0;

    // The path of entry `name` of the folder at `folder` (either side).
    virtual std::string entry_path(std::string_view folder, std::string_view name) const = 0;

    // The two files of a pair found to differ, as text, compared as
    // compare_text_files() does under the options' line rules and
    // encodings; nothing when either cannot be read or decoded. The digests
    // of what was read go to `digests`.
    virtual std::optional<TextComparison> compare_text(const std::string& left,
                                                       const std::string& right,
                                                       const ComparisonOptions& options,
                                                       FileDigests* digests) = 0;

    // Every file found on one side only below the two tops, listed apart
    // from the levels (before the walk, which places a renamed pair by its
    // added file): the left ones, then the right ones.
    virtual std::vector<OneSidedFile> one_sided_files() = 0;

    // The bytes of `file`, read whole (a commit's blob when `file.object`
    // names one, else the file on disk, a link as its text); its side's
    // digest and facts go to `digests`. Nothing when it cannot be read:
    // then `why` says so, as a row's note does.
    virtual std::optional<std::string> read_one_sided(const OneSidedFile& file,
                                                      FileDigests* digests, std::string* why) = 0;

    // The verdict of a pair that compare_text() could not decode, as
    // judge_by_bytes() gives it.
    virtual PlainVerdict untext_verdict(const std::string& left, const std::string& right,
                                        FileDigests* digests) = 0;

    // Whether a pair may be compared ahead on a worker (TextPairAhead reads
    // files on disk).
    virtual bool compares_ahead() const = 0;
};

}  // namespace vantrel

#endif  // VANTREL_REPORT_LEVEL_SOURCE_H_
