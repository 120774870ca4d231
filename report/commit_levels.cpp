// Two commits' trees read level by level from the object database and
// judged entry by entry: blobs of one id are equal unread (the id is a
// digest of the bytes), each blob read once for its SHA-256.
#include "report/commit_levels.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "platform/sha256.h"
#include "report/plain_verdict.h"

namespace vantrel {
namespace {

bool is_file_like(GitEntryKind kind) {
    return kind == GitEntryKind::kFile || kind == GitEntryKind::kExecutable ||
           kind == GitEntryKind::kLink;
}

// What a folder walk would call the entry (a submodule is neither a file
// nor a folder here).
PathKind path_kind_of(GitEntryKind kind) {
    if (is_file_like(kind)) return PathKind::kFile;
    return kind == GitEntryKind::kFolder ? PathKind::kFolder : PathKind::kOther;
}

std::string octal_mode(uint32_t mode) {
    char text[16];
    std::snprintf(text, sizeof text, "%06o", static_cast<unsigned>(mode));
    return text;
}

std::string submodule_note(const GitObjectId& commit) { return "submodule: " + commit.hex; }

std::string tree_child(std::string_view tree_path, std::string_view name) {
    return tree_path.empty() ? std::string(name) : std::string(tree_path) + "/" + std::string(name);
}

[[noreturn]] void fail(const Error& error) {
    throw std::runtime_error("git: " + error.text + (error.path.empty() ? "" : " (" + error.path + ")"));
}

}  // namespace

std::string commit_top(const GitCommit& commit) { return commit.short_id + ":/"; }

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

// Entries read ahead and not yet taken, at most, as for folders.
constexpr size_t kMaxReadyEntries = 1024;

CommitLevels::CommitLevels(const GitRepository& repository, CommitTree left, CommitTree right,
                           std::vector<std::string> paths,
                           std::vector<std::string> excluded_patterns, unsigned parallelism)
    : repository_(repository),
      left_(std::move(left)),
      right_(std::move(right)),
      paths_(std::move(paths)),
      patterns_(std::move(excluded_patterns)),
      ready_(kMaxReadyEntries) {
    pending_.push_back({left_.top, right_.top, "", left_.commit.tree, right_.commit.tree});
    if (parallelism <= 1) return;
    // A repository is for one thread at a time: the worker reads through
    // one of its own. Without one, next() reads each level itself.
    Error error;
    reader_ = GitRepository::discover(repository_.path(), &error);
    if (reader_) worker_.start(worker_name::kFolderLevels, [this] { run(); });
}

CommitLevels::~CommitLevels() { ready_.close(); }

void CommitLevels::finish() {
    ready_.close();
    worker_.join();
}

void CommitLevels::run() {
    CloseOnExit<FolderLevel> close(ready_);
    while (std::optional<FolderLevel> level = read_one()) {
        fail_if_injected(worker_name::kFolderLevels);
        const size_t weight = std::max<size_t>(1, level->entries.size());
        if (!ready_.push(std::move(*level), weight)) return;
    }
}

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
    if (keep && blobs_.find(id.hex) == blobs_.end()) {
        Sha256 hash;
        hash.update(*bytes);
        blobs_.emplace(id.hex, BlobFacts{hash.finish_hex(), bytes->size(),
                                         bytes->substr(0, kTextTestSize)});
    }
    return std::move(*bytes);
}

const CommitLevels::BlobFacts& CommitLevels::blob_facts(const GitObjectId& id) {
    auto found = blobs_.find(id.hex);
    if (found != blobs_.end()) return found->second;
    read_blob(reader_ ? *reader_ : repository_, id, true);
    return blobs_.find(id.hex)->second;
}

void CommitLevels::keep_file(const GitTreeEntry& entry, bool left, FileDigests* digests) {
    const BlobFacts& facts = blob_facts(entry.id);
    const GitCommit& commit = left ? left_.commit : right_.commit;
    const FileSnapshot seen{NodeId{}, facts.size, commit.time * 1'000'000'000};
    (left ? digests->left : digests->right) = facts.sha256;
    (left ? digests->left_seen : digests->right_seen) = seen;
    (left ? digests->left_object : digests->right_object) = entry.id.hex;
}

FolderLevel CommitLevels::next() {
    if (!worker_.started()) return read_one().value_or(FolderLevel{});
    std::optional<FolderLevel> level = ready_.pop();
    if (level) return std::move(*level);
    // The worker ended: it read every level, or it failed.
    worker_.join();
    return {};
}

std::optional<FolderLevel> CommitLevels::read_one() {
    if (pending_.empty()) return std::nullopt;
    const GitRepository& repository = reader_ ? *reader_ : repository_;
    Pending pending = std::move(pending_.back());
    pending_.pop_back();
    FolderLevel level;
    level.left = pending.left;
    level.right = pending.right;
    FolderListing listing;
    listing.left = pending.left;
    listing.right = pending.right;
    Error error;
    std::optional<std::vector<GitTreeEntry>> left =
        repository.list_tree(pending.left_tree, &error);
    if (!left) fail(error);
    std::optional<std::vector<GitTreeEntry>> right =
        repository.list_tree(pending.right_tree, &error);
    if (!right) fail(error);
    level.entries = judge(pending, std::move(*left), std::move(*right), &listing);
    level.listing = std::move(listing);
    return level;
}

std::vector<LevelEntry> CommitLevels::judge(const Pending& level, std::vector<GitTreeEntry> left,
                                            std::vector<GitTreeEntry> right,
                                            FolderListing* listing) {
    // Names out of the limits are dropped unseen; ignored and excluded ones
    // are listed apart, each once, as a folder listing lists them.
    auto drop = [&](std::vector<GitTreeEntry>& entries, bool on_left) {
        std::erase_if(entries, [&](const GitTreeEntry& entry) {
            if (!within_paths(tree_child(level.tree_path, entry.name), paths_)) return true;
            std::optional<std::string> why = left_out_by(entry.name, patterns_);
            if (!why) return false;
            auto seen = std::find_if(listing->ignored.begin(), listing->ignored.end(),
                                     [&](const IgnoredName& i) { return i.name == entry.name; });
            if (seen == listing->ignored.end()) {
                listing->ignored.push_back({entry.name, false, false, std::move(*why)});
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
    while (i < left.size() || j < right.size()) {
        // A commit's names are bytes: they pair by their exact bytes.
        const int order = i == left.size()    ? 1
                          : j == right.size() ? -1
                                              : left[i].name.compare(right[j].name);
        if (order == 0) {
            entries.push_back(judge_common(left[i], right[j], listing));
            ++i;
            ++j;
            continue;
        }
        const GitTreeEntry& only = order < 0 ? left[i++] : right[j++];
        LevelEntry entry{only.name, order < 0 ? EntryKind::kLeftOnly : EntryKind::kRightOnly, {}};
        if (is_file_like(only.kind)) keep_file(only, order < 0, &entry.digests);
        if (only.kind == GitEntryKind::kSubmodule) {
            (order < 0 ? entry.digests.left_object : entry.digests.right_object) = only.id.hex;
            entry.note = submodule_note(only.id);
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const LevelEntry& a, const LevelEntry& b) { return name_less(a.name, b.name); });
    // The common folders' levels come next, the first one first.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->kind != EntryKind::kFolder) continue;
        const auto l = std::find_if(left.begin(), left.end(),
                                    [&](const GitTreeEntry& e) { return e.name == entry->name; });
        const auto r = std::find_if(right.begin(), right.end(),
                                    [&](const GitTreeEntry& e) { return e.name == entry->name; });
        pending_.push_back({entry_path(level.left, entry->name),
                            entry_path(level.right, entry->name),
                            tree_child(level.tree_path, entry->name), l->id, r->id});
    }
    return entries;
}

LevelEntry CommitLevels::judge_common(const GitTreeEntry& l, const GitTreeEntry& r,
                                      FolderListing* listing) {
    LevelEntry entry{l.name, EntryKind::kNotCompared, {}};
    FileDigests& digests = entry.digests;
    if (is_file_like(l.kind) && is_file_like(r.kind)) {
        keep_file(l, true, &digests);
        keep_file(r, false, &digests);
        if (l.id == r.id) {
            entry.kind = EntryKind::kSame;
            if (l.mode != r.mode) {
                entry.note = "ファイルモードだけが変わりました (" + octal_mode(l.mode) + " → " +
                             octal_mode(r.mode) + ")";
            }
            return entry;
        }
        const BlobFacts& lf = blob_facts(l.id);
        const BlobFacts& rf = blob_facts(r.id);
        if (is_text_head(lf.head) && is_text_head(rf.head)) {
            entry.kind = EntryKind::kDifferingText;
        } else {
            entry.note = not_text_note(lf.size, rf.size);
        }
        return entry;
    }
    if (l.kind == GitEntryKind::kFolder && r.kind == GitEntryKind::kFolder) {
        entry.kind = EntryKind::kFolder;
        return entry;
    }
    if (l.kind == GitEntryKind::kSubmodule && r.kind == GitEntryKind::kSubmodule) {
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
    // against either.
    if (is_file_like(l.kind)) keep_file(l, true, &digests);
    if (is_file_like(r.kind)) keep_file(r, false, &digests);
    if (l.kind == GitEntryKind::kSubmodule) digests.left_object = l.id.hex;
    if (r.kind == GitEntryKind::kSubmodule) digests.right_object = r.id.hex;
    const PathKind lk = path_kind_of(l.kind), rk = path_kind_of(r.kind);
    listing->mismatched.push_back({l.name, lk, rk});
    entry.note = kinds_note(lk, rk);
    return entry;
}

std::optional<TextComparison> CommitLevels::compare_text(const std::string& left,
                                                         const std::string& right,
                                                         const LineRules& rules,
                                                         FileDigests* digests) {
    std::optional<TextLines> l =
        decode_text_lines(read_blob(repository_, {digests->left_object}));
    std::optional<TextLines> r =
        decode_text_lines(read_blob(repository_, {digests->right_object}));
    if (!l || !r) return std::nullopt;
    return compare_text_lines(std::move(*l), std::move(*r), rules, left, right);
}

PlainVerdict CommitLevels::untext_verdict(const std::string&, const std::string&,
                                          FileDigests* digests) {
    return {kComparisonFailed, not_text_note(digests->left_seen->size, digests->right_seen->size)};
}

}  // namespace vantrel
