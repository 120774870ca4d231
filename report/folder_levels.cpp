// The worker that reads the walk's levels ahead, and what reading one is.
#include "report/folder_levels.h"

#include <algorithm>
#include <string_view>

#include "platform/path_display.h"
#include "report/plain_verdict.h"
#include "report/summary_rows.h"

namespace vantrel {
namespace {

// Entries read ahead and not yet taken, at most: the worker waits beyond
// this, so that a large tree is not held in memory whole.
constexpr size_t kMaxReadyEntries = 1024;

// Every entry of one level with its kind (and, for one not compared, why),
// in name order. Only files that differ are tested for text.
std::vector<LevelEntry> sorted_entries(const FolderListing& listing) {
    std::vector<LevelEntry> entries;
    for (const std::string& name : listing.left_only) {
        entries.push_back({name, EntryKind::kLeftOnly, {}});
    }
    for (const std::string& name : listing.right_only) {
        entries.push_back({name, EntryKind::kRightOnly, {}});
    }
    for (const CommonFile& file : listing.common_files) {
        EntryKind kind = EntryKind::kNotCompared;
        std::string note;
        FileDigests digests{"", "", file.left, file.right};
        const std::string left = join_path(listing.left, file.name);
        const std::string right = join_path(listing.right, file.name);
        switch (compare_listed_file(listing, file, &digests)) {
            case FileVerdict::kEqual:
                kind = EntryKind::kSame;
                break;
            case FileVerdict::kDiffer:
                if (std::optional<std::string> why =
                        untext_note(left, file.left.size, right, file.right.size)) {
                    note = std::move(*why);
                } else {
                    kind = EntryKind::kDifferingText;
                }
                break;
            case FileVerdict::kNotComparable:
                note = not_comparable_note(left, right, digests);
                break;
        }
        entries.push_back({file.name, kind, std::move(digests), std::move(note)});
    }
    for (const std::string& name : listing.common_folders) {
        entries.push_back({name, EntryKind::kFolder, {}});
    }
    for (const MismatchedName& m : listing.mismatched) {
        entries.push_back({m.name, EntryKind::kNotCompared, {}, kinds_note(m.left, m.right)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const LevelEntry& a, const LevelEntry& b) { return name_less(a.name, b.name); });
    return entries;
}

}  // namespace

FolderLevels::FolderLevels(std::string left, std::string right, std::vector<ExcludedName> excluded,
                           std::vector<std::string> excluded_patterns, unsigned parallelism)
    : excluded_(std::move(excluded)),
      patterns_(std::move(excluded_patterns)),
      ready_(kMaxReadyEntries) {
    pending_.emplace_back(std::move(left), std::move(right));
    // On one processor the worker would only take turns with the walk.
    // Without a worker, next() reads each level itself.
    if (parallelism > 1) worker_.start(worker_name::kFolderLevels, [this] { run(); });
}

FolderLevels::~FolderLevels() { ready_.close(); }

FolderLevel FolderLevels::next() {
    if (!worker_.started()) return read_one().value_or(FolderLevel{});
    std::optional<FolderLevel> level = ready_.pop();
    if (level) return std::move(*level);
    // The worker ended: it read every level, or it failed.
    worker_.join();
    return {};
}

void FolderLevels::finish() {
    ready_.close();
    worker_.join();
}

std::string FolderLevels::entry_path(std::string_view folder, std::string_view name) const {
    return join_path(folder, name);
}

std::optional<TextComparison> FolderLevels::compare_text(const std::string& left,
                                                         const std::string& right,
                                                         const LineRules& rules,
                                                         FileDigests* digests) {
    return compare_text_files(left, right, rules, digests);
}

PlainVerdict FolderLevels::untext_verdict(const std::string& left, const std::string& right,
                                          FileDigests* digests) {
    return judge_by_bytes(left, right, digests);
}

void FolderLevels::run() {
    CloseOnExit<FolderLevel> close(ready_);
    while (std::optional<FolderLevel> level = read_one()) {
        fail_if_injected(worker_name::kFolderLevels);
        const size_t weight = std::max<size_t>(1, level->entries.size());
        if (!ready_.push(std::move(*level), weight)) return;
    }
}

std::optional<FolderLevel> FolderLevels::read_one() {
    if (pending_.empty()) return std::nullopt;
    FolderLevel level;
    std::tie(level.left, level.right) = std::move(pending_.back());
    pending_.pop_back();
    level.listing = list_folder_pair(level.left, level.right, &level.error, excluded_, patterns_);
    if (level.listing) {
        // Links can lead to a pair of folders more than once (back up the
        // tree, or many links to one place): each pair is entered once.
        level.revisited =
            !visited_.insert({level.listing->left_id, level.listing->right_id}).second;
    }
    if (level.listing && !level.revisited) {
        level.entries = sorted_entries(*level.listing);
        // The common folders' levels come next, the first one first.
        for (auto entry = level.entries.rbegin(); entry != level.entries.rend(); ++entry) {
            if (entry->kind == EntryKind::kFolder) {
                pending_.emplace_back(join_path(level.left, entry->name),
                                      join_path(level.right, entry->name));
            }
        }
    }
    return level;
}

}  // namespace vantrel
