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

#include "base/bounded_queue.h"
#include "base/worker.h"
#include "compare/file_digest.h"
#include "compare/folder_compare.h"
#include "platform/error.h"

namespace vantrel {

// What a name found on either side becomes. Two differing text files are
// compared line by line; two files that differ but are not both text, two
// entries of different kinds and pairs that cannot be read are not compared.
enum class EntryKind { kLeftOnly, kRightOnly, kDifferingText, kSame, kNotCompared, kFolder };

struct LevelEntry {
    std::string name;
    EntryKind kind;
    FileDigests digests;  // of the common files read to their end
    // Why an entry kNotCompared was not compared (plain_verdict.h), decided
    // with its kind.
    std::string note = {};
};

struct FolderLevel {
    std::string left, right;
    // Nothing when either folder could not be listed (`error` says why).
    std::optional<FolderListing> listing;
    Error error;
    // Links led to this pair of folders before: it is not entered again.
    bool revisited = false;
    // Every entry with its kind, in name order.
    std::vector<LevelEntry> entries;
};

class FolderLevels {
  public:
    // Starts reading the levels below `left` and `right`, leaving out the
    // names of `excluded` and those matching `excluded_patterns`: ahead on a
    // worker when `parallelism` is above 1, else each when next() asks.
    FolderLevels(std::string left, std::string right, std::vector<ExcludedName> excluded,
                 std::vector<std::string> excluded_patterns, unsigned parallelism);
    // Stops the worker where it is, and drops what it threw.
    ~FolderLevels();
    FolderLevels(const FolderLevels&) = delete;
    FolderLevels& operator=(const FolderLevels&) = delete;

    // The next level: first the top one, then the levels of each common
    // folder where it sorts among its level's entries, depth first; a level
    // without paths when there is none. Rethrows what the worker threw.
    FolderLevel next();

    // Stops the worker where it is and rethrows what it threw: for a walk
    // that is done, or stops early.
    void finish();

  private:
    void run();
    // Reads the next level of the walk; nothing when there is none.
    std::optional<FolderLevel> read_one();

    std::vector<ExcludedName> excluded_;
    std::vector<std::string> patterns_;
    // The pairs of folders still to read, the next one last.
    std::vector<std::pair<std::string, std::string>> pending_;
    std::set<std::pair<NodeId, NodeId>> visited_;

    // The levels read ahead, weighed by their entries.
    BoundedQueue<FolderLevel> ready_;
    // Last, so destroyed first: joined while what its work uses still is.
    Worker worker_;
};

}  // namespace vantrel

#endif  // VANTREL_REPORT_FOLDER_LEVELS_H_
