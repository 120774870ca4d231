// The object database read through libgit2: every handle owned by a
// unique_ptr with libgit2's own free function, every failure said in git's
// words.
#include "git/git_repository.h"

#include <git2.h>

#include <algorithm>
#include <utility>

#include "git/git_pathspec.h"
#include "git/library_use.h"
#include "platform/environment.h"
#include "platform/file_io.h"
#include "platform/path_display.h"

namespace vantrel {
namespace {

// Opens a repository through libgit2 and reads its commits, trees, blobs, index and untracked
// files into plain values. An opener starts from unopened, lets libgit2 fill a raw pointer and
// passes it to opened, which takes ownership and derives the folder paths; the reading methods
// then work on that handle. Object ids travel as hex text and are turned into libgit2's binary
// form at each lookup. A failure is reported through fail, which has to run before another libgit2
// call can replace the last error.
template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using RepositoryPtr = std::unique_ptr<git_repository, Freer<git_repository, git_repository_free>>;
using ObjectPtr = std::unique_ptr<git_object, Freer<git_object, git_object_free>>;
using TreePtr = std::unique_ptr<git_tree, Freer<git_tree, git_tree_free>>;
using BlobPtr = std::unique_ptr<git_blob, Freer<git_blob, git_blob_free>>;
using EntryPtr = std::unique_ptr<git_tree_entry, Freer<git_tree_entry, git_tree_entry_free>>;
using DatabasePtr = std::unique_ptr<git_odb, Freer<git_odb, git_odb_free>>;
using IndexPtr = std::unique_ptr<git_index, Freer<git_index, git_index_free>>;
using StatusPtr = std::unique_ptr<git_status_list, Freer<git_status_list, git_status_list_free>>;
using MatchListPtr = std::unique_ptr<git_pathspec_match_list,
                                     Freer<git_pathspec_match_list, git_pathspec_match_list_free>>;
using ConfigPtr = std::unique_ptr<git_config, Freer<git_config, git_config_free>>;

// Fills `error` from libgit2's last error for the call that returned
// `code` (`otherwise` when libgit2 set none).
bool fail(int code, Error* error, const std::string& about, const std::string& otherwise = "") {
    if (error) {
        const git_error* last = git_error_last();
        // A message left by an earlier call would win over `otherwise`, so the callers that pass
        // one clear libgit2's error first.
        error->text = last && last->message && *last->message ? last->message
                      : !otherwise.empty()                    ? otherwise
                                           : "libgit2 error " + std::to_string(code);
        error->not_found = code == GIT_ENOTFOUND;
        error->path = about;
    }
    // The constant false lets a bool function such as oid_of end with "return fail(...)"; callers
    // that return an optional ignore it.
    return false;
}

// Null gives "", "/repo/.git/" gives "/repo/.git", and "/" stays as it is because the last
// character is never removed.
std::string without_trailing_slash(const char* path) {
    std::string s = path ? path : "";
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

GitObjectId id_of(const git_oid* oid) {
    // One more than the hex digits, for the NUL that git_oid_tostr writes.
    char hex[GIT_OID_HEXSZ + 1];
    git_oid_tostr(hex, sizeof hex, oid);
    return {hex};
}

bool oid_of(const GitObjectId& id, git_oid* oid, Error* error) {
    // git_oid_fromstr is told no length, so the length is checked before it sees the text. Setting
    // libgit2's error first gives fail a message to pick up.
    if (id.hex.size() != GIT_OID_HEXSZ) {
        git_error_set_str(GIT_ERROR_INVALID, "an object id of the wrong length");
        return fail(GIT_EINVALID, error, id.hex);
    }
    if (int code = git_oid_fromstr(oid, id.hex.c_str()); code < 0) return fail(code, error, id.hex);
    return true;
}

GitEntryKind kind_of(git_filemode_t mode) {
    switch (mode) {
        case GIT_FILEMODE_BLOB_EXECUTABLE:
            return GitEntryKind::kExecutable;
        case GIT_FILEMODE_LINK:
            return GitEntryKind::kLink;
        case GIT_FILEMODE_TREE:
            return GitEntryKind::kFolder;
        case GIT_FILEMODE_COMMIT:
            return GitEntryKind::kSubmodule;
        // Plain blobs land here, and so does any mode without a case of its own.
        default:
            return GitEntryKind::kFile;
    }
}

GitTreeEntry entry_of(const git_tree_entry* entry) {
    const git_filemode_t mode = git_tree_entry_filemode(entry);
    return {git_tree_entry_name(entry), kind_of(mode), static_cast<uint32_t>(mode),
            id_of(git_tree_entry_id(entry))};
}

std::optional<TreePtr> lookup_tree(git_repository* repository, const GitObjectId& tree_id,
                                   Error* error) {
    git_oid oid;
    if (!oid_of(tree_id, &oid, error)) return std::nullopt;
    git_tree* raw = nullptr;
    // The id must be the tree's own: a commit's id fails here, since git_tree_lookup does not go
    // from a commit to its tree.
    if (int code = git_tree_lookup(&raw, repository, &oid); code < 0) {
        fail(code, error, tree_id.hex);
        return std::nullopt;
    }
    return TreePtr(raw);
}

}  // namespace

struct GitRepository::Handle {
    // Members are destroyed in reverse order, so library must stand before repository: the
    // repository is then freed while the library is still in use.
    LibraryUse library;
    RepositoryPtr repository;
};

GitRepository::~GitRepository() = default;
GitRepository::GitRepository(GitRepository&&) noexcept = default;
GitRepository& GitRepository::operator=(GitRepository&&) noexcept = default;

namespace {

// `path` (an environment variable's) placed as git places it once it is in
// `folder`: relative to that folder unless absolute.
std::string placed_in(const std::string& folder, const std::string& path) {
    // A path that absolute_path returns unchanged counts as absolute, and the folder then plays no
    // part.
    if (absolute_path(path) == path) return path;
    return absolute_path(folder == "." ? path : join_path(folder, path));
}

// Whether the repository's configuration names its working tree
// (core.worktree), which libgit2 has then taken.
bool configures_work_tree(git_repository* repository) {
    git_config* raw = nullptr;
    // A configuration that cannot be read counts as naming no working tree.
    if (git_repository_config_snapshot(&raw, repository) < 0) return false;
    ConfigPtr config(raw);
    git_config_entry* entry = nullptr;
    if (git_config_get_entry(&entry, config.get(), "core.worktree") < 0 || entry == nullptr) {
        return false;
    }
    // What matters is that the entry exists, so its value is not read. The caller owns the entry
    // and frees it while config still lives.
    git_config_entry_free(entry);
    return true;
}

// Makes `top` the working tree of `repository`, unless it is already (the
// same folder, by whatever path): libgit2 1.5 leaks the path it made when
// asked for the working tree it has.
int set_work_tree(git_repository* repository, const std::string& top) {
    // A bare repository has no working tree and gives null here, which leads straight to setting
    // one.
    if (const char* current = git_repository_workdir(repository)) {
        const PathInfo now = path_info(without_trailing_slash(current));
        const PathInfo wanted = path_info(top);
        // Ids are compared once both paths are known to be folders, so that two paths that do not
        // exist cannot pass for the same one.
        if (now.kind == PathKind::kFolder && wanted.kind == PathKind::kFolder &&
            now.id == wanted.id) {
            return 0;
        }
    }
    // The last argument, 0, keeps libgit2 from writing a .git link or core.worktree: the change
    // holds for this open handle and leaves the disk alone.
    return git_repository_set_workdir(repository, top.c_str(), 0);
}

}  // namespace

GitRepository GitRepository::unopened() {
    GitRepository made;
    // The Handle, and the LibraryUse in it, must exist before the caller's first libgit2 call.
    made.handle_ = std::make_unique<Handle>();
    return made;
}

GitRepository&& GitRepository::opened(git_repository* raw) && {
    // Takes ownership of `raw`, freeing whatever was held before. The handle must not already hold
    // `raw` itself, or reset would free the repository it has just stored.
    handle_->repository.reset(raw);
    git_folder_ = without_trailing_slash(git_repository_path(raw));
    common_git_folder_ = without_trailing_slash(git_repository_commondir(raw));
    const char* workdir = git_repository_workdir(raw);
    // Without a working tree, path_ is the git folder, so it is filled for a bare repository too.
    path_ = workdir ? without_trailing_slash(workdir) : git_folder_;
    return std::move(*this);
}

std::optional<GitRepository> GitRepository::discover(const std::string& folder, Error* error) {
    GitRepository made = unopened();
    git_repository* raw = nullptr;
    // The upward search stops at the folders listed here; an unset variable sets no such limit.
    const std::optional<std::string> ceiling = environment_variable("GIT_CEILING_DIRECTORIES");
    git_error_clear();
    // With flags 0 the search climbs from `folder` through its parents, but does not cross into
    // another file system.
    if (int code =
            git_repository_open_ext(&raw, folder.c_str(), 0, ceiling ? ceiling->c_str() : nullptr);
        code < 0) {
        fail(code, error, folder);
        return std::nullopt;
    }
    return std::move(made).opened(raw);
}

std::optional<GitRepository> GitRepository::open_as_git_would(const std::string& folder,
                                                              Error* error) {
    std::optional<std::string> git_dir = environment_variable("GIT_DIR");
    std::optional<std::string> work_tree = environment_variable("GIT_WORK_TREE");
    // An empty variable counts as unset, so an empty GIT_DIR still leads to the search in
    // discover.
    if (git_dir && git_dir->empty()) git_dir.reset();
    if (work_tree && work_tree->empty()) work_tree.reset();
    std::optional<GitRepository> found;
    if (!git_dir) {
        found = discover(folder, error);
    } else {
        // GIT_DIR is the git folder itself: no search, no ".git" added.
        const std::string git_folder = placed_in(folder, *git_dir);
        GitRepository made = unopened();
        git_repository* raw = nullptr;
        git_error_clear();
        if (int code = git_repository_open_ext(
                &raw, git_folder.c_str(),
                GIT_REPOSITORY_OPEN_NO_SEARCH | GIT_REPOSITORY_OPEN_NO_DOTGIT, nullptr);
            code < 0) {
            fail(code, error, git_folder, "not a git repository: " + git_folder);
            return std::nullopt;
        }
        found = std::move(made).opened(raw);
        // Without GIT_WORK_TREE, git takes the folder it is in as the top of
        // the working tree, unless the configuration names one or says the
        // repository is bare.
        RepositoryPtr& repository = found->handle_->repository;
        if (!work_tree && !git_repository_is_bare(repository.get()) &&
            !configures_work_tree(repository.get())) {
            // An unset GIT_WORK_TREE is filled in here so that the steps below serve both cases.
            // With GIT_DIR "/srv/r.git" and folder "/home/src", the top becomes "/home/src".
            work_tree = folder;
        }
    }
    // Either discover failed, with `error` already filled, or the working tree that libgit2 found
    // stands.
    if (!found || !work_tree) return found;
    const std::string top = placed_in(folder, *work_tree);
    // The pointer is released, not just read, because opened below resets the same handle with it
    // and would otherwise free it.
    git_repository* raw = found->handle_->repository.release();
    git_error_clear();
    if (int code = set_work_tree(raw, top); code < 0) {
        fail(code, error, top, "cannot use " + top + " as the working tree");
        // Nothing owns `raw` after the release, so this path frees it by hand, after fail has read
        // the error.
        git_repository_free(raw);
        return std::nullopt;
    }
    // opened runs a second time because path_ still holds the value from before the working tree
    // changed.
    return std::move(*found).opened(raw);
}

std::optional<GitRepository> GitRepository::open_again(Error* error) const {
    GitRepository made = unopened();
    git_repository* raw = nullptr;
    git_error_clear();
    // Opens the git folder already found, without a search and without reading the environment, so
    // a variable changed since then cannot lead to another repository.
    if (int code = git_repository_open_ext(
            &raw, git_folder_.c_str(),
            GIT_REPOSITORY_OPEN_NO_SEARCH | GIT_REPOSITORY_OPEN_NO_DOTGIT, nullptr);
        code < 0) {
        fail(code, error, git_folder_);
        return std::nullopt;
    }
    // Owns the repository until opened takes it, so a failure to set the working tree frees it.
    RepositoryPtr repository(raw);
    if (has_work_tree()) {
        // The working tree may have come from GIT_WORK_TREE or from the caller's folder, which
        // opening the git folder alone would not bring back.
        if (int code = set_work_tree(raw, path_); code < 0) {
            fail(code, error, path_);
            return std::nullopt;
        }
    }
    return std::move(made).opened(repository.release());
}

namespace {

// The object that `revision` names, in git's words when there is none
// (libgit2 says nothing of an earlier branch that HEAD's reflog lacks).
std::optional<ObjectPtr> lookup_revision(git_repository* repository, const std::string& revision,
                                         Error* error) {
    git_object* raw = nullptr;
    // Without this, an older message could be reported in place of the texts below.
    git_error_clear();
    if (int code = git_revparse_single(&raw, repository, revision.c_str()); code < 0) {
        // When libgit2 sets no message, "@{-2}" gets the first text and "nosuch" the second.
        fail(code, error, revision,
             revision.starts_with("@{-") ? "HEAD's reflog names no such earlier branch"
                                         : "revspec '" + revision + "' not found");
        return std::nullopt;
    }
    return ObjectPtr(raw);
}

}  // namespace

std::optional<GitObjectKind> GitRepository::kind_named(const std::string& revision) const {
    // No error is asked for: a revision that names nothing is an ordinary answer here, returned as
    // nothing.
    std::optional<ObjectPtr> named = lookup_revision(handle_->repository.get(), revision, nullptr);
    if (!named) return std::nullopt;
    // A tag stands for what it tags.
    git_object* raw = nullptr;
    if (git_object_type(named->get()) == GIT_OBJECT_TAG) {
        // With GIT_OBJECT_ANY a tag is peeled until the object is no longer a tag, so a tag of a
        // tag of a commit gives kCommit.
        if (git_object_peel(&raw, named->get(), GIT_OBJECT_ANY) < 0) return std::nullopt;
        // The peeled object is a handle of its own; reset stores it and frees the tag.
        named->reset(raw);
    }
    switch (git_object_type(named->get())) {
        case GIT_OBJECT_COMMIT:
            return GitObjectKind::kCommit;
        case GIT_OBJECT_TREE:
            return GitObjectKind::kTree;
        case GIT_OBJECT_BLOB:
            return GitObjectKind::kBlob;
        default:
            return std::nullopt;
    }
}

std::optional<GitCommit> GitRepository::resolve_commit(const std::string& revision,
                                                       Error* error) const {
    std::optional<ObjectPtr> named = lookup_revision(handle_->repository.get(), revision, error);
    if (!named) return std::nullopt;
    git_object* raw = nullptr;
    // Peeling follows tags to their commit and gives a commit back as itself. A revision that
    // names a tree or a blob fails here, although kind_named accepts it.
    if (int code = git_object_peel(&raw, named->get(), GIT_OBJECT_COMMIT); code < 0) {
        fail(code, error, revision);
        return std::nullopt;
    }
    ObjectPtr object(raw);
    // This is a view of `object`, not a second owner, so it is valid as long as `object` lives.
    auto* commit = reinterpret_cast<const git_commit*>(object.get());
    GitCommit found;
    found.id = id_of(git_commit_id(commit));
    found.tree = id_of(git_commit_tree_id(commit));
    // Seconds since 1970 in UTC; the offset is kept apart, in minutes, so +0200 is 120.
    found.time = git_commit_time(commit);
    found.offset_minutes = git_commit_time_offset(commit);
    git_buf abbreviated = GIT_BUF_INIT;
    // libgit2 picks a prefix long enough to be unambiguous in this repository, so its length can
    // differ between repositories.
    if (int code = git_object_short_id(&abbreviated, object.get()); code < 0) {
        fail(code, error, revision);
        return std::nullopt;
    }
    // The text is taken by its size before the buffer is disposed of.
    found.short_id.assign(abbreviated.ptr, abbreviated.size);
    git_buf_dispose(&abbreviated);
    return found;
}

std::optional<std::vector<GitTreeEntry>> GitRepository::list_tree(const GitObjectId& tree_id,
                                                                  Error* error) const {
    std::optional<TreePtr> tree = lookup_tree(handle_->repository.get(), tree_id, error);
    if (!tree) return std::nullopt;
    std::vector<GitTreeEntry> entries;
    const size_t count = git_tree_entrycount(tree->get());
    entries.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // An entry reached by index belongs to the tree and must not be freed. Sub-trees appear as
        // single entries and are not descended into.
        entries.push_back(entry_of(git_tree_entry_byindex(tree->get(), i)));
    }
    // Git sorts a sub-tree as if its name ended in "/"; the walk pairs names
    // in plain byte order.
    std::sort(entries.begin(), entries.end(),
              [](const GitTreeEntry& a, const GitTreeEntry& b) { return a.name < b.name; });
    // For a folder "a" and a file "a.c", git's order is "a.c", "a", because "a/" sorts after
    // "a.c"; the sorted list has "a" first.
    return entries;
}

std::optional<GitTreeEntry> GitRepository::find_entry(const GitObjectId& tree_id,
                                                      const std::string& path, Error* error) const {
    std::optional<TreePtr> tree = lookup_tree(handle_->repository.get(), tree_id, error);
    if (!tree) return std::nullopt;
    git_tree_entry* raw = nullptr;
    // The path may go through sub-trees, as "docs/a.md" does. A missing name returns
    // GIT_ENOTFOUND, which fail turns into not_found.
    if (int code = git_tree_entry_bypath(&raw, tree->get(), path.c_str()); code < 0) {
        fail(code, error, path);
        return std::nullopt;
    }
    // An entry found by path is the caller's to free, unlike one found by index. The temporary
    // EntryPtr lasts until entry_of has returned.
    return entry_of(EntryPtr(raw).get());
}

std::optional<uint64_t> GitRepository::blob_size(const GitObjectId& blob_id, Error* error) const {
    git_oid oid;
    if (!oid_of(blob_id, &oid, error)) return std::nullopt;
    git_odb* raw = nullptr;
    if (int code = git_repository_odb(&raw, handle_->repository.get()); code < 0) {
        fail(code, error, blob_id.hex);
        return std::nullopt;
    }
    DatabasePtr database(raw);
    size_t size = 0;
    git_object_t type = GIT_OBJECT_INVALID;
    // The header gives the size and the type, so no content is handed out as it is in read_blob.
    if (int code = git_odb_read_header(&size, &type, database.get(), &oid); code < 0) {
        fail(code, error, blob_id.hex);
        return std::nullopt;
    }
    // The object database answers for an object of any type, so a tree's or a commit's id has to
    // be refused here.
    if (type != GIT_OBJECT_BLOB) {  // as libgit2 says it of a lookup of the wrong type
        git_error_set_str(GIT_ERROR_INVALID,
                          "the requested type does not match the type in the ODB");
        // This code sets not_found, so the caller sees the same kind of failure as from read_blob
        // with such an id.
        fail(GIT_ENOTFOUND, error, blob_id.hex);
        return std::nullopt;
    }
    return size;
}

std::optional<std::string> GitRepository::read_blob(const GitObjectId& blob_id,
                                                    Error* error) const {
    git_oid oid;
    if (!oid_of(blob_id, &oid, error)) return std::nullopt;
    git_blob* raw = nullptr;
    if (int code = git_blob_lookup(&raw, handle_->repository.get(), &oid); code < 0) {
        fail(code, error, blob_id.hex);
        return std::nullopt;
    }
    BlobPtr blob(raw);
    const auto* bytes = static_cast<const char*>(git_blob_rawcontent(blob.get()));
    // Built from pointer and size because a blob may hold NUL bytes; the bytes belong to `blob`,
    // which is freed on return.
    return std::string(bytes, static_cast<size_t>(git_blob_rawsize(blob.get())));
}

std::optional<std::vector<GitIndexEntry>> GitRepository::index_entries(Error* error) const {
    git_index* raw = nullptr;
    if (int code = git_repository_index(&raw, handle_->repository.get()); code < 0) {
        fail(code, error, path_);
        return std::nullopt;
    }
    IndexPtr index(raw);
    std::vector<GitIndexEntry> entries;
    const size_t count = git_index_entrycount(index.get());
    // The index is sorted by path and then by stage, so entries of one path are neighbours and a
    // look at the last one kept finds repeats. A path at stages 1, 2 and 3 gives one entry, with
    // the id of stage 1.
    for (size_t i = 0; i < count; ++i) {
        const git_index_entry* entry = git_index_get_byindex(index.get(), i);
        if (entry == nullptr) continue;
        const GitEntryKind kind = kind_of(static_cast<git_filemode_t>(entry->mode));
        // A path in conflict stands once per stage: its first one.
        if (!entries.empty() && entries.back().path == entry->path) continue;
        entries.push_back({entry->path, kind, entry->mode, id_of(&entry->id)});
    }
    return entries;
}

bool GitRepository::writes_links_as_files() const {
    git_config* raw = nullptr;
    if (git_repository_config_snapshot(&raw, handle_->repository.get()) < 0) return false;
    ConfigPtr config(raw);
    int links = 1;  // git's default
    // A missing key makes this call fail, so an unset core.symlinks answers false, as does an
    // unreadable configuration. True needs the key to be set to false.
    if (git_config_get_bool(&links, config.get(), "core.symlinks") < 0) return false;
    return links == 0;
}

std::optional<std::vector<std::string>> GitRepository::untracked_paths(Error* error) const {
    git_status_options options = GIT_STATUS_OPTIONS_INIT;
    // Compares the working tree with the index alone; HEAD has no part in it.
    options.show = GIT_STATUS_SHOW_WORKDIR_ONLY;
    // Recursing lists the files inside an untracked folder one by one instead of the folder
    // itself. Ignored files stay out because their flag is not set.
    options.flags = GIT_STATUS_OPT_INCLUDE_UNTRACKED | GIT_STATUS_OPT_RECURSE_UNTRACKED_DIRS;
    git_status_list* raw = nullptr;
    if (int code = git_status_list_new(&raw, handle_->repository.get(), &options); code < 0) {
        fail(code, error, path_);
        return std::nullopt;
    }
    StatusPtr list(raw);
    std::vector<std::string> paths;
    const size_t count = git_status_list_entrycount(list.get());
    for (size_t i = 0; i < count; ++i) {
        const git_status_entry* entry = git_status_byindex(list.get(), i);
        // The list also holds tracked files that were changed or deleted, so the new ones are
        // picked out by their status bit.
        if (entry == nullptr || (entry->status & GIT_STATUS_WT_NEW) == 0) continue;
        if (entry->index_to_workdir && entry->index_to_workdir->new_file.path) {
            paths.push_back(entry->index_to_workdir->new_file.path);
        }
    }
    return paths;
}

namespace {

// The patterns of `pathspec` that matched nothing in `list`.
std::vector<std::string> failures_of(const git_pathspec_match_list* list) {
    std::vector<std::string> failed;
    const size_t count = git_pathspec_match_list_failed_entrycount(list);
    for (size_t i = 0; i < count; ++i) {
        // The list owns the text, so each pattern is copied into a string that outlives it.
        failed.push_back(git_pathspec_match_list_failed_entry(list, i));
    }
    return failed;
}

// Finding failures records the patterns that matched nothing, and the last flag leaves the matched
// paths out of the list. Case counts, as in GitPathspec::matches.
constexpr uint32_t kFailuresOnly =
    GIT_PATHSPEC_USE_CASE | GIT_PATHSPEC_FIND_FAILURES | GIT_PATHSPEC_FAILURES_ONLY;

}  // namespace

std::optional<std::vector<std::string>> GitRepository::unmatched_in_tree(
    const GitPathspec& pathspec, const GitObjectId& tree_id, Error* error) const {
    std::optional<TreePtr> tree = lookup_tree(handle_->repository.get(), tree_id, error);
    if (!tree) return std::nullopt;
    git_pathspec_match_list* raw = nullptr;
    git_error_clear();
    // For the patterns "src" and "*.md" and a tree that holds just "src/a.c", the result is
    // "*.md". An empty list means that each pattern matched something.
    if (int code = git_pathspec_match_tree(&raw, tree->get(), kFailuresOnly, pathspec.raw());
        code < 0) {
        fail(code, error, tree_id.hex);
        return std::nullopt;
    }
    // The temporary list lives until failures_of has returned its copies.
    return failures_of(MatchListPtr(raw).get());
}

std::optional<std::vector<std::string>> GitRepository::unmatched_in_index(
    const GitPathspec& pathspec, Error* error) const {
    git_index* raw_index = nullptr;
    if (int code = git_repository_index(&raw_index, handle_->repository.get()); code < 0) {
        fail(code, error, path_);
        return std::nullopt;
    }
    IndexPtr index(raw_index);
    git_pathspec_match_list* raw = nullptr;
    git_error_clear();
    // Matches the paths in the index, so a file that exists but is untracked does not save a
    // pattern from being reported.
    if (int code = git_pathspec_match_index(&raw, index.get(), kFailuresOnly, pathspec.raw());
        code < 0) {
        fail(code, error, path_);
        return std::nullopt;
    }
    return failures_of(MatchListPtr(raw).get());
}

std::optional<GitObjectId> GitRepository::head_at(const std::string& folder) {
    // No handle_ is used here, so the function holds its own LibraryUse, declared first so that it
    // outlasts the repository below.
    LibraryUse library;
    git_repository* raw = nullptr;
    // Without a search, `folder` must itself be a repository or hold a .git; one further up does
    // not count.
    if (git_repository_open_ext(&raw, folder.c_str(), GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr) < 0) {
        return std::nullopt;
    }
    RepositoryPtr repository(raw);
    git_oid oid;
    // HEAD is followed through its branch to an id. On a branch without commits there is none, and
    // the result is nothing.
    if (git_reference_name_to_id(&oid, repository.get(), "HEAD") < 0) return std::nullopt;
    return id_of(&oid);
}

}  // namespace vantrel
