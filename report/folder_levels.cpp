// One level of two folders read and judged; read ahead by levels_ahead.h.
#include "report/folder_levels.h"

#include <algorithm>
#include <string_view>

#include "platform/path_display.h"
#include "report/plain_verdict.h"
#include "report/summary_rows.h"

namespace vantrel {
namespace {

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
      ahead_([this] { return read_one(); }) {
    pending_.emplace_back(std::move(left), std::move(right));
    // On one processor the worker would only take turns with the walk.
    if (parallelism > 1) ahead_.start();
}

FolderLevel FolderLevels::next() { return ahead_.next(); }

void FolderLevels::finish() { ahead_.finish(); }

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
