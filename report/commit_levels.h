// The levels of two commits' trees of one git repository, read from its
// object database (no checkout), or of a commit's tree and the working tree,
// as the folder walk reads two folders: the same entries in the same order,
// judged as folder_levels.h judges files on disk, with what only trees have:
// a file whose mode alone changed, links compared as their text, submodules
// as their commits.
//
// Threads: the thread that makes a CommitLevels calls everything, and
// reads the blobs of differing text pairs through the GitRepository it is
// given (no other thread uses that one meanwhile). With a worker, the worker
// reads the levels ahead through a GitRepository of its own, and owns the
// levels still to read and the blobs' digests until finish() or the
// destructor has ended it; the queue between them is shared.
#ifndef VANTREL_REPORT_COMMIT_LEVELS_H_
#define VANTREL_REPORT_COMMIT_LEVELS_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/git_pathspec.h"
#include "git/git_repository.h"
#include "report/level_source.h"
#include "report/levels_ahead.h"
#include "report/work_tree.h"

namespace vantrel {

// One side: a commit, and the name the walk gives its tree's top (the
// prefix of its entries' paths, "abc1234:/" for "abc1234:/src/main.c").
struct CommitTree {
    GitCommit commit;
    std::string top;
};

// The walk's name for the top of `commit`'s tree: its short id and ":/",
// so that an entry's base name is its name.
std::string commit_top(const GitCommit& commit);

// Whether the path in the tree `tree_path` is kept when the comparison is
// limited to `paths` (paths in the tree, "/" between names): it is one of
// them, lies below one, or is a folder on the way to one. Every path is
// kept when `paths` is empty.
bool within_paths(std::string_view tree_path, const std::vector<std::string>& paths);

// Whether the entry at the path in the tree `tree_path`, a folder or not, is
// kept when the comparison is limited to `limit`: as within_paths() keeps
// it for plain paths; with wildcards, a file that matches and every folder
// (what lies below it may match).
bool within_limit(std::string_view tree_path, bool folder, const GitPathspec& limit);

class CommitLevels : public LevelSource {
  public:
    // Reads the trees of `left` and `right` in `repository` (kept by
    // reference), limited to `paths` (git's pathspecs, in the tree; a folder
    // on one side only is kept when a path below it is), leaving out the names on the ignore
    // list and those matching `excluded_patterns`, as a folder walk does:
    // ahead on a worker when `parallelism` is above 1, else each when
    // next() asks. What is found on one side only is taken as `one_sided`
    // says (LevelEntry::missing).
    CommitLevels(const GitRepository& repository, CommitTree left, CommitTree right,
                 std::vector<std::string> paths, std::vector<std::string> excluded_patterns,
                 OneSided one_sided, unsigned parallelism);
    // The same with the working tree on the right: its files read from disk
    // as they are (filters not undone), its links read as their text, a
    // submodule by the commit checked out in it (else the index's).
    CommitLevels(const GitRepository& repository, CommitTree left, WorkTree right,
                 std::vector<std::string> paths, std::vector<std::string> excluded_patterns,
                 OneSided one_sided, unsigned parallelism);

    // Throws std::runtime_error in git's words when an object of either
    // commit cannot be read (a shallow or partial clone): the report fails.
    // Rethrows what the worker threw.
    FolderLevel next() override;
    void finish() override;
    std::string entry_path(std::string_view folder, std::string_view name) const override;
    std::optional<TextComparison> compare_text(const std::string& left, const std::string& right,
                                               const ComparisonOptions& options,
                                               FileDigests* digests) override;
    std::vector<OneSidedFile> one_sided_files() override;
    std::optional<std::string> read_one_sided(const OneSidedFile& file, FileDigests* digests,
                                              std::string* why) override;
    // Two files of different contents: not text, they are "比較失敗" with
    // not_text_note().
    PlainVerdict untext_verdict(const std::string& left, const std::string& right,
                                FileDigests* digests) override;
    bool compares_ahead() const override { return false; }

  private:
    struct Pending {
        std::string left, right;  // the walk's paths
        std::string tree_path;    // "" for the top
        GitObjectId left_tree, right_tree;
        MissingSide missing;  // the side of a folder found on one side only
    };
    struct BlobFacts {
        std::string sha256;
        uint64_t size = 0;
        std::string head;  // the first kTextTestSize bytes, for the text test
    };
    // An entry of a level of either side: a tree's, or the working tree's
    // (then with its path on disk; `other` for what is neither a file nor
    // a folder there).
    struct Item {
        GitTreeEntry entry;
        std::string disk_path;
        bool other = false;
    };

    // Starts reading ahead on a worker.
    void read_ahead();
    // Reads the next level; nothing when there is none.
    std::optional<FolderLevel> read_one();
    // The blob `id`'s bytes, read through `repository`; with `keep`, the
    // facts of the blob are kept.
    std::string read_blob(const GitRepository& repository, const GitObjectId& id,
                          bool keep = false);
    // The facts of blob `id`, read once.
    const BlobFacts& blob_facts(const GitObjectId& id);
    // The entries of the tree `tree`, read through `repository`; throws in
    // git's words when it cannot be read.
    static std::vector<Item> list_tree_items(const GitRepository& repository,
                                             const GitObjectId& tree);
    // The working tree's entries in the folder `folder` (on disk) that is
    // `tree_path` in the tree.
    std::vector<Item> list_work_tree(const std::string& folder, const std::string& tree_path);
    // What a record knows of a file side `item`, and its facts for the
    // comparison; nothing when it cannot be read (`why` says so).
    std::optional<BlobFacts> keep_file(const Item& item, bool left, FileDigests* digests,
                                       std::string* why);
    // The entries of a level, judged, in name order.
    std::vector<LevelEntry> judge(const Pending& level, std::vector<Item> left,
                                  std::vector<Item> right, FolderListing* listing);
    LevelEntry judge_common(const Item& l, const Item& r, FolderListing* listing);
    // Whether a path below the folder `item`, at `tree_path`, is within the
    // limit (read through `repository` for a tree's folder).
    bool holds_kept_path(const GitRepository& repository, const Item& item,
                         const std::string& tree_path);
    bool tree_holds_match(const GitRepository& repository, const GitObjectId& tree,
                          const std::string& tree_path);
    // Entry `entry` of `only`, found on one side only, made one the report
    // shows when it is a folder or a file with contents (`facts`, or why
    // it could not be read).
    void show_one_sided(const Item& only, const std::optional<BlobFacts>& facts,
                        const std::string& why, LevelEntry* entry) const;

    // The walk thread's; the worker's own, opened from the same folder.
    const GitRepository& repository_;
    std::optional<GitRepository> reader_;
    CommitTree left_, right_;
    std::optional<WorkTree> work_;      // the right side, when it is the working tree
    std::optional<GitPathspec> limit_;  // none: the whole tree
    std::vector<std::string> patterns_;
    OneSided one_sided_;
    // The levels still to read, the next one last.
    std::vector<Pending> pending_;
    std::map<std::string, BlobFacts, std::less<>> blobs_;

    // Last, so destroyed first: the worker stops while what it reads still is.
    LevelsAhead ahead_;
};

}  // namespace vantrel

#endif  // VANTREL_REPORT_COMMIT_LEVELS_H_
