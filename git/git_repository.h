// A git repository's object database read through libgit2: the repository
// found from a folder, a revision resolved to its commit, one level of a tree
// listed and a blob's bytes read, with no checkout and nothing written.
//
// Threads: a GitRepository is used by one thread at a time; a reader on
// another thread opens its own (the object database is shared safely).
#ifndef VANTREL_GIT_GIT_REPOSITORY_H_
#define VANTREL_GIT_GIT_REPOSITORY_H_

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"

struct git_repository;

namespace vantrel {

class GitPathspec;

// An object's full id as git writes it (hexadecimal, lower case).
struct GitObjectId {
    std::string hex;
    auto operator<=>(const GitObjectId&) const = default;
};

// A commit that a revision names.
struct GitCommit {
    GitObjectId id;
    std::string short_id;    // the shortest unambiguous abbreviation, 7 digits at least
    GitObjectId tree;        // its root tree
    int64_t time = 0;        // committer time, seconds since the epoch
    int offset_minutes = 0;  // the committer's offset from UTC
};

// What a tree entry is, by its mode.
enum class GitEntryKind { kFile, kExecutable, kLink, kFolder, kSubmodule };

// One entry of a tree level.
struct GitTreeEntry {
    std::string name;
    GitEntryKind kind;
    uint32_t mode = 0;  // git's file mode (0100644, 0100755, 0120000, 040000, 0160000)
    GitObjectId id;     // the blob, the sub-tree, or the submodule's commit
    bool operator==(const GitTreeEntry&) const = default;
};

// What a revision names, tags peeled.
enum class GitObjectKind { kCommit, kTree, kBlob };

// One entry of the index (the staged version of a tracked path).
struct GitIndexEntry {
    std::string path;  // in the tree, "/" between names
    GitEntryKind kind;
    uint32_t mode = 0;
    GitObjectId id;  // the blob, or the submodule's commit
};

class GitRepository {
  public:
    // Opens the repository that `folder` lies in, searching upward as git
    // does, and not above the folders of GIT_CEILING_DIRECTORIES (git's other
    // variables, GIT_DIR among them, are not read). Nothing when there is
    // none or it cannot be opened: `error` gets git's own words (not_found
    // when no repository was found).
    static std::optional<GitRepository> discover(const std::string& folder, Error* error);

    // The repository that git run in `folder` would use (`git -C FOLDER`):
    // with GIT_DIR, that git folder (relative to `folder` unless absolute),
    // its working tree GIT_WORK_TREE, else the one its configuration names,
    // else `folder` itself, as git takes it; without GIT_DIR, the one found
    // from `folder` as discover() finds it, its working tree GIT_WORK_TREE
    // when set. Nothing when it cannot be opened (`error` says why).
    static std::optional<GitRepository> open_as_git_would(const std::string& folder,
                                                          Error* error);

    // The same repository, with the same working tree, opened again (for
    // another thread).
    std::optional<GitRepository> open_again(Error* error) const;

    ~GitRepository();
    GitRepository(GitRepository&&) noexcept;
    GitRepository& operator=(GitRepository&&) noexcept;

    // The working tree's absolute path (its git folder's for a bare
    // repository), without a trailing separator.
    const std::string& path() const { return path_; }
    // The git folder's absolute path, without a trailing separator.
    const std::string& git_folder() const { return git_folder_; }
    // The git folder that all the repository's worktrees share (its objects,
    // refs and configuration): git_folder() itself but in a linked worktree.
    const std::string& common_git_folder() const { return common_git_folder_; }

    // The commit that `revision` names (anything git accepts: a tag, a
    // branch, an id or its abbreviation, HEAD~3), tags peeled. Nothing when
    // it names no commit or the commit is not in the database (a shallow
    // clone's edge); `error` then has git's words, not_found when the
    // revision or an object is unknown.
    std::optional<GitCommit> resolve_commit(const std::string& revision, Error* error) const;

    // What `revision` names (a tag: what it tags); nothing when it names
    // nothing.
    std::optional<GitObjectKind> kind_named(const std::string& revision) const;

    // The entries of the tree `tree`, one level, in the byte order of their
    // names. Nothing when the tree cannot be read.
    std::optional<std::vector<GitTreeEntry>> list_tree(const GitObjectId& tree, Error* error) const;

    // The entry at `path` (names joined by "/") below the tree `tree`, named
    // by its last name. Nothing when there is none (not_found) or the trees
    // on its way cannot be read.
    std::optional<GitTreeEntry> find_entry(const GitObjectId& tree, const std::string& path,
                                           Error* error) const;

    // The size in bytes of the blob `blob`, from the object's header (the
    // blob is not inflated whole). Nothing when it cannot be read or is not a
    // blob.
    std::optional<uint64_t> blob_size(const GitObjectId& blob, Error* error) const;

    // The bytes of the blob `blob` as the commit stores them (no filters, no
    // line-end conversion; a link's blob is its target text). Nothing when
    // it cannot be read or is not a blob.
    std::optional<std::string> read_blob(const GitObjectId& blob, Error* error) const;

    // Whether the repository has a working tree.
    bool has_work_tree() const { return path_ != git_folder_; }

    // The index's entries (stage 0; a path in conflict by its first stage),
    // in the byte order of their paths.
    std::optional<std::vector<GitIndexEntry>> index_entries(Error* error) const;

    // Whether git writes the repository's links into the working tree as
    // files of their text (core.symlinks false, as on Windows).
    bool writes_links_as_files() const;

    // The working tree's files that git neither tracks nor ignores (as
    // `git status --untracked-files=all` lists them), paths in the tree.
    std::optional<std::vector<std::string>> untracked_paths(Error* error) const;

    // The patterns of `pathspec` that match no path of the tree `tree` (at
    // any depth), as libgit2 holds them, in their order.
    std::optional<std::vector<std::string>> unmatched_in_tree(const GitPathspec& pathspec,
                                                              const GitObjectId& tree,
                                                              Error* error) const;
    // The patterns of `pathspec` that match no path of the index.
    std::optional<std::vector<std::string>> unmatched_in_index(const GitPathspec& pathspec,
                                                               Error* error) const;

    // The commit checked out in the repository whose working tree is
    // exactly `folder` (a submodule's); nothing when there is none there.
    static std::optional<GitObjectId> head_at(const std::string& folder);

  private:
    struct Handle;
    GitRepository() = default;
    // A repository with the library initialised, nothing opened yet.
    static GitRepository unopened();
    // This repository holding `raw`, its paths taken from it.
    GitRepository&& opened(git_repository* raw) &&;
    std::unique_ptr<Handle> handle_;
    std::string path_, git_folder_, common_git_folder_;
};

}  // namespace vantrel

#endif  // VANTREL_GIT_GIT_REPOSITORY_H_
