// Two trees read level by level, a commit's from the object database and
// the working tree's from disk, and judged entry by entry: blobs of one id
// are equal unread (the id is a digest of the bytes), each blob read once
// for its SHA-256; a file of the working tree is read for its own.
#include "report/commit_levels.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "compare/file_digest.h"
#include "platform/file_io.h"
#include "platform/folder_access.h"
#include "platform/sha256.h"
#include "report/plain_verdict.h"

namespace vantrel {
namespace {

// A link counts as a file because its content, the text of its target, is hashed and sized like a
// file's. Callers test Item::other as well, since such an item still has the kind kFile.
bool is_file_like(GitEntryKind kind) {
    return kind == GitEntryKind::kFile || kind == GitEntryKind::kExecutable ||
           kind == GitEntryKind::kLink;
}

// Six octal digits, padded with zeros: a folder's mode gives "040000", a plain file's "100644".
// The buffer holds the 11 digits that a 32-bit value can need.
std::string octal_mode(uint32_t mode) {
    char text[16];
    std::snprintf(text, sizeof text, "%06o", static_cast<unsigned>(mode));
    return text;
}

// What the note on a changed kind calls a file or a link.
std::string file_kind_name(GitEntryKind kind) {
    return kind == GitEntryKind::kLink ? "シンボリックリンク" : "ファイル";
}

std::string submodule_note(const GitObjectId& commit) { return "submodule: " + commit.hex; }

// The top has the empty tree path, so its entries get no leading slash and can be compared with
// the limits and the tracked paths as they are.
std::string tree_child(std::string_view tree_path, std::string_view name) {
    return tree_path.empty() ? std::string(name) : std::string(tree_path) + "/" + std::string(name);
}

// Ends the walk with an exception: an object that cannot be read leaves nothing to judge, unlike a
// file on disk, which only gets a note.
[[noreturn]] void fail(const Error& error) {
    throw std::runtime_error("git: " + error.text +
                             (error.path.empty() ? "" : " (" + error.path + ")"));
}

}  // namespace

// Ends in a slash, which entry_path() then does not double: "1a2b3c4:/" and "src" give
// "1a2b3c4:/src".
std::string commit_top(const GitCommit& commit) { return commit.short_id + ":/"; }

// Keeps a path that is listed, lies below a listed one or leads to one. With "src/io" listed,
// "src", "src/io" and "src/io/a.c" are kept, but "src/iox" is not, since a slash must follow the
// shorter path. An empty list keeps everything.
bool within_paths(std::string_view tree_path, const std::vector<std::string>& paths) {
    if (paths.empty()) return true;
    auto below = [](std::string_view path, std::string_view folder) {
        return path.size() > folder.size() && path.starts_with(folder) &&
               path[folder.size()] == '/';
    };
    return std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
        return tree_path == path || below(tree_path, path) || below(path, tree_path);
    });
}

bool within_limit(std::string_view tree_path, bool folder, const GitPathspec& limit) {
    if (!limit.has_wildcards()) return within_paths(tree_path, limit.patterns());
    // A pattern may match something deeper, which the folder's own name cannot tell, so folders
    // are walked in any case. judge() later drops those on one side that hold no match.
    return folder || limit.matches(tree_path);
}

CommitLevels::CommitLevels(const GitRepository& repository, CommitTree left, CommitTree right,
                           std::vector<std::string> paths,
                           std::vector<std::string> excluded_patterns, OneSided one_sided,
                           unsigned parallelism)
    : repository_(repository),
      left_(std::move(left)),
      right_(std::move(right)),
      patterns_(std::move(excluded_patterns)),
      one_sided_(one_sided),
      ahead_([this] { return read_one(); }) {
    // Without paths limit_ stays empty, which the walk takes as no limit at all.
    if (!paths.empty()) {
        Error error;
        limit_ = GitPathspec::make(std::move(paths), &error);
        if (!limit_) fail(error);
    }
    // The walk starts from the two tops. This has to be in place before the worker starts, as
    // read_one() takes its first level from here.
    pending_.push_back({left_.top, right_.top, "", left_.commit.tree, right_.commit.tree,
                        MissingSide::kNeither});
    if (parallelism > 1) read_ahead();
}

CommitLevels::CommitLevels(const GitRepository& repository, CommitTree left, WorkTree right,
                           std::vector<std::string> paths,
                           std::vector<std::string> excluded_patterns, OneSided one_sided,
                           unsigned parallelism)
    : CommitLevels(repository, std::move(left), CommitTree{{}, right.top}, std::move(paths),
                   std::move(excluded_patterns), one_sided, 1) {
    // The constructor above was given a parallelism of 1 so that no worker runs yet: read_one()
    // looks at work_ to choose between disk and tree, so it must be set before the first level is
    // read.
    work_ = std::move(right);
    if (parallelism > 1) read_ahead();
}

void CommitLevels::read_ahead() {
    // A repository is for one thread at a time: the worker reads through
    // one of its own. Without one, next() reads each level itself.
    Error error;
    reader_ = repository_.open_again(&error);
    // reader_ is set before the start because read_one() picks its repository by it, and the
    // worker must not use repository_, which other methods here read through.
    if (reader_) ahead_.start();
}

FolderLevel CommitLevels::next() { return ahead_.next(); }

void CommitLevels::finish() { ahead_.finish(); }

// Builds the path as it is shown and, for the working tree, opened. A slash is added only where
// the folder does not end in one, as the tops may.
std::string CommitLevels::entry_path(std::string_view folder, std::string_view name) const {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    return path += name;
}

std::string CommitLevels::read_blob(const GitRepository& repository, const GitObjectId& id,
                                    bool keep) {
    Error error;
    std::optional<std::string> bytes = repository.read_blob(id, &error);
    if (!bytes) fail(error);
    // Only the digest, the size and the first kTextTestSize bytes are kept, not the content, so a
    // large blob does not stay in memory. An id already known is not hashed again.
    if (keep && blobs_.find(id.hex) == blobs_.end()) {
        blobs_.emplace(id.hex,
                       BlobFacts{sha256_hex(*bytes), bytes->size(), bytes->substr(0, kTextTestSize)});
    }
    return std::move(*bytes);
}

// Gives a blob's facts from the cache, or reads the blob once to fill it. The second lookup finds
// an entry because read_blob() with `keep` either stores one or throws.
const CommitLevels::BlobFacts& CommitLevels::blob_facts(const GitObjectId& id) {
    auto found = blobs_.find(id.hex);
    if (found != blobs_.end()) return found->second;
    read_blob(reader_ ? *reader_ : repository_, id, true);
    return blobs_.find(id.hex)->second;
}

// Gets the facts of one file or link and records its digest, snapshot and, for a blob, object id
// in `digests` on the side it is on. Returns nothing, with the reason in `why`, only for a file on
// disk that cannot be read; a blob that cannot be read throws.
std::optional<CommitLevels::BlobFacts> CommitLevels::keep_file(const Item& item, bool left,
                                                               FileDigests* digests,
                                                               std::string* why) {
    // An empty disk_path marks an entry of a commit. Only list_work_tree() fills it, and its items
    // are on the right, so the code further down writes the right side alone.
    if (item.disk_path.empty()) {
        const BlobFacts& facts = blob_facts(item.entry.id);
        const GitCommit& commit = left ? left_.commit : right_.commit;
        // A blob has no modification time, so the commit's stands in for it, turned from seconds
        // into nanoseconds.
        const FileSnapshot seen{NodeId{}, facts.size, commit.time * 1'000'000'000};
        (left ? digests->left : digests->right) = facts.sha256;
        (left ? digests->left_seen : digests->right_seen) = seen;
        (left ? digests->left_object : digests->right_object) = item.entry.id.hex;
        return facts;
    }
    // The working tree's side: a link as its text, a file as it is now (a
    // link written as a file too).
    if (item.entry.kind == GitEntryKind::kLink) {
        int64_t modified_ns = 0;
        // When there is no link at the path, the link was written as a plain file, and the read
        // below takes its bytes as the link's text.
        if (std::optional<std::string> text = read_link_text(item.disk_path, &modified_ns)) {
            digests->right = sha256_hex(*text);
            digests->right_seen = FileSnapshot{NodeId{}, text->size(), modified_ns};
            return BlobFacts{digests->right, text->size(), text->substr(0, kTextTestSize)};
        }
    }
    FileRead read;
    Error error;
    std::optional<std::string> bytes = read_whole_file(item.disk_path, &read, &error);
    if (!bytes) {
        *why = "R: " + error.text;
        return std::nullopt;
    }
    digests->keep_right(read);
    return BlobFacts{read.sha256, bytes->size(), bytes->substr(0, kTextTestSize)};
}

// Lists one folder on disk as if it were a tree: tracked files and folders, links and submodules,
// without the excluded names. A folder that cannot be opened throws, since an empty list would
// make its files look deleted.
std::vector<CommitLevels::Item> CommitLevels::list_work_tree(const std::string& folder,
                                                              const std::string& tree_path) {
    Error error;
    std::optional<OpenFolder> open = OpenFolder::open(folder, &error);
    if (!open) {
        throw std::runtime_error("cannot list the working tree's folder " + folder + ": " +
                                 error.text);
    }
    std::vector<Item> items;
    for (const std::string& name : open->names()) {
        const std::string child = tree_child(tree_path, name);
        const std::string path = entry_path(folder, name);
        // Entries from disk have the mode 0 and no object id, so judge_common() compares them by
        // digest and leaves modes alone.
        Item item{{name, GitEntryKind::kFile, 0, {}}, path};
        if (auto sub = work_->submodules.find(child); sub != work_->submodules.end()) {
            // A submodule's commit: the one checked out there, else the
            // index's.
            item.entry.kind = GitEntryKind::kSubmodule;
            item.entry.id = GitRepository::head_at(path).value_or(sub->second);
            // A submodule is judged by its commit id, and nothing of it is read from disk.
            item.disk_path.clear();
            items.push_back(std::move(item));
            continue;
        }
        // An excluded name is tied to the id of its folder, so the same name in another folder
        // stays in the comparison.
        if (std::any_of(work_->excluded.begin(), work_->excluded.end(),
                        [&](const ExcludedName& e) {
                            return e.folder == open->id() && compare_names(e.name, name) == 0;
                        })) {
            continue;
        }
        const bool tracked_file = work_->files.count(child) != 0;
        const bool tracked_folder = work_->folders.count(child) != 0;
        if (!tracked_file && !tracked_folder) continue;  // not compared: git does not track it
        // A link is its text, never followed: not even where a folder was.
        if (read_link_text(path)) {
            item.entry.kind = GitEntryKind::kLink;
            items.push_back(std::move(item));
            continue;
        }
        FileSnapshot seen;
        const PathKind kind = open->kind_of(name, &seen);
        if (kind == PathKind::kFolder && tracked_folder) {
            item.entry.kind = GitEntryKind::kFolder;
        } else if (kind == PathKind::kFile && tracked_file) {
            // A file where the index holds a link is that link, where git
            // writes links as files (on Windows): its text.
            item.entry.kind =
                work_->links_as_files.count(child) != 0 ? GitEntryKind::kLink : GitEntryKind::kFile;
        } else if (kind == PathKind::kFile || kind == PathKind::kFolder) {
            continue;  // what stands where git tracks the other kind is untracked
        } else {
            // Neither a file nor a folder. The kind is still the kFile set above, so whoever reads
            // the kind has to look at `other` too, or would try to read this as a file.
            item.other = true;
        }
        items.push_back(std::move(item));
    }
    // In the byte order of the names, as a tree lists them.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.entry.name < b.entry.name; });
    return items;
}

std::vector<CommitLevels::Item> CommitLevels::list_tree_items(const GitRepository& repository,
                                                               const GitObjectId& tree) {
    Error error;
    std::optional<std::vector<GitTreeEntry>> entries = repository.list_tree(tree, &error);
    if (!entries) fail(error);
    std::vector<Item> items;
    for (GitTreeEntry& entry : *entries) items.push_back({std::move(entry), ""});
    return items;
}

// Takes one level off the stack, lists both sides and judges them; judge() puts the folders it
// finds back on the stack. An empty stack ends the walk.
std::optional<FolderLevel> CommitLevels::read_one() {
    if (pending_.empty()) return std::nullopt;
    const GitRepository& repository = reader_ ? *reader_ : repository_;
    // Moved out before judge() runs, because judge() adds to pending_ and could move the elements
    // that a reference would point to.
    Pending pending = std::move(pending_.back());
    pending_.pop_back();
    FolderLevel level;
    level.left = pending.left;
    level.right = pending.right;
    FolderListing listing;
    listing.left = pending.left;
    listing.right = pending.right;
    auto tree_items = [&](const GitObjectId& tree) { return list_tree_items(repository, tree); };
    // A folder on one side only has no entries on the other.
    std::vector<Item> left, right;
    if (pending.missing != MissingSide::kLeft) left = tree_items(pending.left_tree);
    // With a working tree the right side comes from disk by its path, and right_tree is not used.
    if (pending.missing != MissingSide::kRight) {
        right = work_ ? list_work_tree(pending.right, pending.tree_path)
                      : tree_items(pending.right_tree);
    }
    level.entries = judge(pending, std::move(left), std::move(right), &listing);
    level.listing = std::move(listing);
    return level;
}

// Turns the two lists of one level into its entries in four steps: drop the names that are left
// out, merge the rest by name, sort the entries for display, then queue the folders as levels of
// their own.
std::vector<LevelEntry> CommitLevels::judge(const Pending& level, std::vector<Item> left,
                                            std::vector<Item> right, FolderListing* listing) {
    // Names out of the limits are dropped unseen; ignored and excluded ones
    // are listed apart, each once, as a folder listing lists them.
    auto drop = [&](std::vector<Item>& items, bool on_left) {
        std::erase_if(items, [&](const Item& item) {
            const std::string& name = item.entry.name;
            const bool folder = item.entry.kind == GitEntryKind::kFolder && !item.other;
            // The limit is tested before the patterns, so a name outside it does not appear among
            // the ignored ones either.
            if (limit_ && !within_limit(tree_child(level.tree_path, name), folder, *limit_)) {
                return true;
            }
            std::optional<std::string> why = left_out_by(name, patterns_);
            if (!why) return false;
            // A name ignored on both sides becomes one element with both flags set, since the
            // right side's pass finds what the left side's pass added.
            auto seen = std::find_if(listing->ignored.begin(), listing->ignored.end(),
                                     [&](const IgnoredName& i) { return i.name == name; });
            if (seen == listing->ignored.end()) {
                listing->ignored.push_back({name, false, false, std::move(*why)});
                seen = listing->ignored.end() - 1;
            }
            (on_left ? seen->on_left : seen->on_right) = true;
            return true;
        });
    };
    drop(left, true);
    drop(right, false);

    std::vector<LevelEntry> entries;
    size_t i = 0, j = 0;
    // A merge of two sorted lists. With a and c on the left and b and c on the right, a is left
    // only, b is right only and c is a pair. Once one list has ended, the rest of the other is
    // one-sided.
    while (i < left.size() || j < right.size()) {
        // A commit's names are bytes: they pair by their exact bytes.
        const int order = i == left.size()    ? 1
                          : j == right.size() ? -1
                                              : left[i].entry.name.compare(right[j].entry.name);
        if (order == 0) {
            entries.push_back(judge_common(left[i], right[j], listing));
            ++i;
            ++j;
            continue;
        }
        const bool on_left = order < 0;
        const Item& only = on_left ? left[i++] : right[j++];
        // A folder walked for what may match below it is kept on one side
        // only when something below it does.
        if (limit_ && limit_->has_wildcards() && only.entry.kind == GitEntryKind::kFolder &&
            !only.other) {
            const std::string path = tree_child(level.tree_path, only.entry.name);
            // The folder's own path is tested first, which spares the walk through everything
            // below it.
            if (!limit_->matches(path) &&
                !holds_kept_path(reader_ ? *reader_ : repository_, only, path)) {
                continue;
            }
        }
        LevelEntry entry{only.entry.name, on_left ? EntryKind::kLeftOnly : EntryKind::kRightOnly,
                         {}};
        std::string why;
        std::optional<BlobFacts> facts;
        // Digests are kept for a one-sided file even when it is only named, so the read happens
        // before one_sided_ is looked at.
        if (is_file_like(only.entry.kind) && !only.other) {
            facts = keep_file(only, on_left, &entry.digests, &why);
        }
        if (only.entry.kind == GitEntryKind::kSubmodule) {
            (on_left ? entry.digests.left_object : entry.digests.right_object) = only.entry.id.hex;
            entry.note = submodule_note(only.entry.id);
        }
        // Under kNamed the entry stays a bare name on its side, and a folder is not walked into.
        if (one_sided_ != OneSided::kNamed) show_one_sided(only, facts, why, &entry);
        entries.push_back(std::move(entry));
    }
    // The merge needed byte order, while the entries are shown in the order of name_less().
    // Positions in `entries` therefore no longer match those in `left` and `right`, and ids are
    // looked up by name below.
    std::sort(entries.begin(), entries.end(),
              [](const LevelEntry& a, const LevelEntry& b) { return name_less(a.name, b.name); });
    // The common folders' levels come next, the first one first; a folder on
    // one side only has no tree on the other.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->kind != EntryKind::kFolder) continue;
        auto id_in = [&](const std::vector<Item>& items) {
            auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) {
                return item.entry.name == entry->name;
            });
            // The side that lacks the folder gets an empty id. read_one() does not list that side,
            // because `missing` goes along with the level.
            return found == items.end() ? GitObjectId{} : found->entry.id;
        };
        pending_.push_back({entry_path(level.left, entry->name),
                            entry_path(level.right, entry->name),
                            tree_child(level.tree_path, entry->name), id_in(left), id_in(right),
                            entry->missing});
    }
    return entries;
}

// Tells whether a one-sided folder contains a path that matches the limit. It uses limit_
// unchecked, so it may be called only when there is one.
bool CommitLevels::holds_kept_path(const GitRepository& repository, const Item& item,
                                   const std::string& tree_path) {
    if (item.disk_path.empty()) return tree_holds_match(repository, item.entry.id, tree_path);
    // The working tree's folder: the paths it is compared by.
    const std::string prefix = tree_path + "/";
    // The tracked paths are ordered, so those below the folder stand together. The search jumps to
    // the first that is not less than "src/" and stops at the first that does not begin with it.
    for (auto file = work_->files.lower_bound(prefix);
         file != work_->files.end() && file->starts_with(prefix); ++file) {
        if (limit_->matches(*file)) return true;
    }
    return false;
}

// Walks the tree depth first and stops at the first match. Folders themselves are not matched
// here, only looked into, and no blob is read.
bool CommitLevels::tree_holds_match(const GitRepository& repository, const GitObjectId& tree,
                                    const std::string& tree_path) {
    Error error;
    std::optional<std::vector<GitTreeEntry>> entries = repository.list_tree(tree, &error);
    if (!entries) fail(error);
    for (const GitTreeEntry& entry : *entries) {
        const std::string path = tree_child(tree_path, entry.name);
        if (entry.kind == GitEntryKind::kFolder ? tree_holds_match(repository, entry.id, path)
                                                : limit_->matches(path)) {
            return true;
        }
    }
    return false;
}

// Turns a one-sided entry into one that is shown with its content, as far as one_sided_ allows.
// Entries that it leaves alone stay kLeftOnly or kRightOnly.
void CommitLevels::show_one_sided(const Item& only, const std::optional<BlobFacts>& facts,
                                  const std::string& why, LevelEntry* entry) const {
    // Read from the entry's kind before that is overwritten below, as the side can't be told from
    // it afterwards.
    const bool on_left = entry->kind == EntryKind::kLeftOnly;
    const MissingSide missing = on_left ? MissingSide::kRight : MissingSide::kLeft;
    if (only.entry.kind == GitEntryKind::kFolder && !only.other) {
        // As a kFolder with a missing side, the entry is queued by judge() like a common folder,
        // and its files are then met as one-sided ones.
        entry->kind = EntryKind::kFolder;
        entry->missing = missing;
        return;
    }
    // Files are opened up only under kShown; folders were handled above for each setting that
    // reaches this method.
    if (!is_file_like(only.entry.kind) || only.other || one_sided_ != OneSided::kShown) return;
    if (!facts) {
        entry->kind = EntryKind::kNotCompared;
        entry->missing = missing;
        entry->note = unreadable_note(why);
        return;
    }
    // An empty file has no lines to show: its name is all there is.
    if (facts->size == 0) return;
    // Set only after the test for an empty file, which keeps its one-sided kind and no missing
    // side.
    entry->missing = missing;
    // Only the head of the content is tested, so bytes that are not text further on go unnoticed
    // here.
    if (is_text_head(facts->head)) {
        entry->kind = EntryKind::kDifferingText;
    } else {
        entry->kind = EntryKind::kNotCompared;
        entry->note = one_sided_not_text_note(on_left, facts->size);
    }
}

// Judges a name found on both sides. The cases run from files and links through folders and
// submodules to kinds that do not pair, and each return leaves the kind at kNotCompared unless its
// case sets another.
LevelEntry CommitLevels::judge_common(const Item& li, const Item& ri, FolderListing* listing) {
    const GitTreeEntry& l = li.entry;
    const GitTreeEntry& r = ri.entry;
    LevelEntry entry{l.name, EntryKind::kNotCompared, {}};
    FileDigests& digests = entry.digests;
    if (is_file_like(l.kind) && is_file_like(r.kind) && !ri.other) {
        std::string why;
        // Both sides are read before either is tested, so the left digest is recorded even when
        // the right file cannot be read.
        std::optional<BlobFacts> lf = keep_file(li, true, &digests, &why);
        std::optional<BlobFacts> rf = keep_file(ri, false, &digests, &why);
        if (!lf || !rf) {
            entry.note = unreadable_note(why);
            return entry;
        }
        // A file that became a link, or a link a file, has changed whatever
        // the bytes: nobody reviews it line by line.
        if ((l.kind == GitEntryKind::kLink) != (r.kind == GitEntryKind::kLink)) {
            entry.kind = EntryKind::kChangedUnread;
            entry.note = "種類が変わりました (" + file_kind_name(l.kind) + " → " +
                         file_kind_name(r.kind) + ")";
            return entry;
        }
        // Two commits' blobs are equal by their ids; the working tree's
        // file by its digest.
        const bool same = ri.disk_path.empty() ? l.id == r.id : lf->sha256 == rf->sha256;
        if (same) {
            entry.kind = EntryKind::kSame;
            // Equal content with different modes is still kSame, with a note such as 100644 →
            // 100755. An entry from disk has no mode to compare.
            if (ri.disk_path.empty() && l.mode != r.mode) {
                entry.note = "ファイルモードだけが変わりました (" + octal_mode(l.mode) + " → " +
                             octal_mode(r.mode) + ")";
            }
            return entry;
        }
        // Both heads must be text for a comparison by line. Otherwise the kind stays kNotCompared,
        // and the note gives both sizes.
        if (is_text_head(lf->head) && is_text_head(rf->head)) {
            entry.kind = EntryKind::kDifferingText;
        } else {
            entry.note = not_text_note(lf->size, rf->size);
        }
        return entry;
    }
    // Nothing is read here: judge() queues the folder once the whole level is merged.
    if (l.kind == GitEntryKind::kFolder && r.kind == GitEntryKind::kFolder && !ri.other) {
        entry.kind = EntryKind::kFolder;
        return entry;
    }
    if (l.kind == GitEntryKind::kSubmodule && r.kind == GitEntryKind::kSubmodule) {
        // The commit ids are recorded for equal submodules too, so the digests name what was
        // compared in either case.
        digests.left_object = l.id.hex;
        digests.right_object = r.id.hex;
        if (l.id == r.id) {
            entry.kind = EntryKind::kSame;
            entry.note = submodule_note(l.id);
        } else {
            entry.kind = EntryKind::kChangedUnread;
            entry.note = "submodule: " + l.id.hex + " → " + r.id.hex;
        }
        return entry;
    }
    // Two kinds that do not pair: a file against a folder, a submodule
    // against either, something on disk that is neither.
    std::string why;
    // The files among the two are still read for their digests. A failure here does not show,
    // since the note tells the kinds and not the reason.
    if (is_file_like(l.kind)) keep_file(li, true, &digests, &why);
    if (is_file_like(r.kind) && !ri.other) keep_file(ri, false, &digests, &why);
    if (l.kind == GitEntryKind::kSubmodule) digests.left_object = l.id.hex;
    if (r.kind == GitEntryKind::kSubmodule) digests.right_object = r.id.hex;
    auto path_kind = [](const Item& item) {
        if (item.other || item.entry.kind == GitEntryKind::kSubmodule) return PathKind::kOther;
        return is_file_like(item.entry.kind) ? PathKind::kFile : PathKind::kFolder;
    };
    const PathKind lk = path_kind(li), rk = path_kind(ri);
    // The pair is recorded twice: in the level's listing and as the note on the entry itself.
    listing->mismatched.push_back({l.name, lk, rk});
    entry.note = kinds_note(lk, rk);
    return entry;
}

// Reads both sides again in full, because the walk kept only their heads. digests->left_object
// must be set, as keep_file() does for a commit's entry. An empty right_object means that the
// right side is on disk.
std::optional<TextComparison> CommitLevels::compare_text(const std::string& left,
                                                         const std::string& right,
                                                         const ComparisonOptions& options,
                                                         FileDigests* digests) {
    const std::vector<Encoding>& chosen = options.encodings;
    // Read through repository_, not reader_, which belongs to the worker while one is running.
    std::optional<TextLines> l =
        decode_text_lines(read_blob(repository_, {digests->left_object}), chosen);
    std::optional<TextLines> r;
    if (!digests->right_object.empty()) {
        // The link is tried before the file, since opening the path as a file would follow the
        // link and compare its target's content.
        r = decode_text_lines(read_blob(repository_, {digests->right_object}), chosen);
    } else if (std::optional<std::string> text = read_link_text(right)) {
        r = decode_text_lines(std::move(*text), chosen);
    } else {
        FileRead read;
        r = read_text_lines(right, &read, chosen);
        // The file may have changed since the walk, so the digests are brought up to what this
        // read saw.
        digests->keep_right(read);
    }
    // Nothing is returned when either side could not be turned into lines.
    if (!l || !r) return std::nullopt;
    return compare_text_lines(std::move(*l), std::move(*r), options.lines, left, right);
}

// Finds the files on one side only by a walk of its own with its own stack, so pending_ and the
// levels that next() gives are left as they are. The limits and patterns apply as in judge(), but
// nothing is listed as ignored.
std::vector<OneSidedFile> CommitLevels::one_sided_files() {
    // The trees are listed as the levels list them, on this thread, through
    // the walk's repository; no blob is read (a blob's size is in its
    // header).
    std::vector<OneSidedFile> left, right;
    struct Pair {
        std::string left, right, tree_path;
        GitObjectId left_tree, right_tree;
        MissingSide missing;
    };
    std::vector<Pair> pending = {
        {left_.top, right_.top, "", left_.commit.tree, right_.commit.tree, MissingSide::kNeither}};
    auto tree_items = [&](const GitObjectId& tree) { return list_tree_items(repository_, tree); };
    while (!pending.empty()) {
        // Moved out of the stack first, as add() pushes onto it while still reading this pair.
        Pair pair = std::move(pending.back());
        pending.pop_back();
        std::vector<Item> l, r;
        if (pair.missing != MissingSide::kLeft) l = tree_items(pair.left_tree);
        if (pair.missing != MissingSide::kRight) {
            r = work_ ? list_work_tree(pair.right, pair.tree_path) : tree_items(pair.right_tree);
        }
        auto drop = [&](std::vector<Item>& items) {
            std::erase_if(items, [&](const Item& item) {
                const bool folder = item.entry.kind == GitEntryKind::kFolder && !item.other;
                return (limit_ && !within_limit(tree_child(pair.tree_path, item.entry.name),
                                                folder, *limit_)) ||
                       left_out_by(item.entry.name, patterns_).has_value();
            });
        };
        drop(l);
        drop(r);
        auto add = [&](const Item& item, bool on_left) {
            const std::string path = entry_path(on_left ? pair.left : pair.right, item.entry.name);
            const std::string tree_path = tree_child(pair.tree_path, item.entry.name);
            if (item.entry.kind == GitEntryKind::kFolder && !item.other) {
                // A folder on one side only is walked too, with the other side marked missing, so
                // that every file below it reaches this function as one-sided.
                pending.push_back({entry_path(pair.left, item.entry.name),
                                   entry_path(pair.right, item.entry.name), tree_path,
                                   on_left ? item.entry.id : GitObjectId{},
                                   on_left ? GitObjectId{} : item.entry.id,
                                   on_left ? MissingSide::kRight : MissingSide::kLeft});
                return;
            }
            // Submodules and things on disk that are neither file nor folder have no content to
            // offer.
            if (!is_file_like(item.entry.kind) || item.other) return;
            OneSidedFile file{path, tree_path, on_left, 0};
            if (item.disk_path.empty()) {
                Error error;
                std::optional<uint64_t> size = repository_.blob_size(item.entry.id, &error);
                if (!size) fail(error);
                file.size = *size;
                // The object id is set only for a blob. read_one_sided() takes an empty one as a
                // file on disk.
                file.object = item.entry.id.hex;
            } else {
                file.size = path_info(item.disk_path).size;
            }
            (on_left ? left : right).push_back(std::move(file));
        };
        size_t i = 0, j = 0;
        while (i < l.size() || j < r.size()) {
            const int order = i == l.size()   ? 1
                              : j == r.size() ? -1
                                              : l[i].entry.name.compare(r[j].entry.name);
            if (order < 0) {
                add(l[i++], true);
            } else if (order > 0) {
                add(r[j++], false);
            } else {
                // Only two folders are followed. Files on both sides are not one-sided, and where
                // a file meets a folder the whole name is passed over, with all that lies below
                // the folder.
                if (l[i].entry.kind == GitEntryKind::kFolder &&
                    r[j].entry.kind == GitEntryKind::kFolder && !r[j].other) {
                    pending.push_back({entry_path(pair.left, l[i].entry.name),
                                       entry_path(pair.right, r[j].entry.name),
                                       tree_child(pair.tree_path, l[i].entry.name), l[i].entry.id,
                                       r[j].entry.id, MissingSide::kNeither});
                }
                ++i;
                ++j;
            }
        }
    }
    // The left side's files come first, then the right side's, each group in the order in which
    // the walk met them.
    left.insert(left.end(), std::make_move_iterator(right.begin()),
                std::make_move_iterator(right.end()));
    return left;
}

// Returns the whole content of a file from one_sided_files() and records its digest and snapshot
// on its side. A blob that cannot be read throws; a file on disk gives nothing and a reason.
std::optional<std::string> CommitLevels::read_one_sided(const OneSidedFile& file,
                                                        FileDigests* digests, std::string* why) {
    std::string bytes;
    if (!file.object.empty()) {
        bytes = read_blob(repository_, {file.object});
        (file.on_left ? digests->left : digests->right) = sha256_hex(bytes);
        (file.on_left ? digests->left_seen : digests->right_seen) = FileSnapshot{
            NodeId{}, bytes.size(), (file.on_left ? left_ : right_).commit.time * 1'000'000'000};
        (file.on_left ? digests->left_object : digests->right_object) = file.object;
        return bytes;
    }
    // The working tree's side: a link as its text, a file as it is now.
    int64_t modified_ns = 0;
    // Tried first so that a link gives its own text and is not followed to its target.
    if (std::optional<std::string> text = read_link_text(file.path, &modified_ns)) {
        digests->right = sha256_hex(*text);
        digests->right_seen = FileSnapshot{NodeId{}, text->size(), modified_ns};
        return text;
    }
    FileRead read;
    Error error;
    std::optional<std::string> read_bytes = read_whole_file(file.path, &read, &error);
    // Recorded before the result is looked at, so a failed read also passes on what it has in
    // `read`.
    digests->keep_right(read);
    // The reason is already worded as a note here, while keep_file() gives the bare text and
    // leaves the wording to its callers.
    if (!read_bytes) *why = unreadable_note("R: " + error.text);
    return read_bytes;
}

PlainVerdict CommitLevels::untext_verdict(const std::string&, const std::string&,
                                          FileDigests* digests) {
    // Reads nothing and takes the sizes from the two snapshots, so both must have been set by an
    // earlier read of each side.
    return {kComparisonFailed, not_text_note(digests->left_seen->size, digests->right_seen->size)};
}

}  // namespace vantrel
