// The worker that reads the walk's levels ahead, and what reading one is.
#include "report/folder_levels.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "platform/cpu_count.h"
#include "platform/path_display.h"
#include "report/summary_rows.h"
#include "text/utf8.h"

namespace vantrel {
namespace {

// Entries read ahead and not yet taken, at most: the worker waits beyond
// this, so that a large tree is not held in memory whole.
constexpr size_t kMaxReadyEntries = 1024;

// Code point order, a name before the longer names it begins. For valid
// UTF-8 this is plain byte order.
bool name_less(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x = next_code_point(a, i);
        char32_t y = next_code_point(b, j);
        if (x != y) return x < y;
    }
    return i == a.size() && j < b.size();
}

// Every entry of one level with its kind, in name order. Only files that
// differ are tested for text.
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
        FileDigests digests{"", "", file.left, file.right};
        switch (compare_listed_file(listing, file, &digests)) {
            case FileVerdict::kEqual:
                kind = EntryKind::kSame;
                break;
            case FileVerdict::kDiffer:
                if (is_text_file(join_path(listing.left, file.name)) &&
                    is_text_file(join_path(listing.right, file.name))) {
                    kind = EntryKind::kDifferingText;
                }
                break;
            case FileVerdict::kNotComparable:
                break;
        }
        entries.push_back({file.name, kind, std::move(digests)});
    }
    for (const std::string& name : listing.common_folders) {
        entries.push_back({name, EntryKind::kFolder, {}});
    }
    for (const MismatchedName& m : listing.mismatched) {
        entries.push_back({m.name, EntryKind::kNotCompared, {}});
    }
    std::sort(entries.begin(), entries.end(),
              [](const LevelEntry& a, const LevelEntry& b) { return name_less(a.name, b.name); });
    return entries;
}

}  // namespace

FolderLevels::FolderLevels(std::string left, std::string right, std::vector<ExcludedName> excluded,
                           std::vector<std::string> excluded_patterns)
    : excluded_(std::move(excluded)), patterns_(std::move(excluded_patterns)) {
    pending_.emplace_back(std::move(left), std::move(right));
    // On one processor the worker would only take turns with the walk.
    if (usable_cpu_count() < 2) return;
    try {
        worker_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No worker: next() reads each level itself.
    }
}

FolderLevels::~FolderLevels() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        changed_.notify_all();
    }
    if (worker_.joinable()) worker_.join();
}

FolderLevel FolderLevels::next() {
    if (!worker_.joinable() && ready_.empty()) read_one();
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !ready_.empty() || done_; });
    if (ready_.empty()) return {};  // asked for more levels than there are
    FolderLevel level = std::move(ready_.front());
    ready_.pop_front();
    ready_entries_ -= level.entries.size();
    changed_.notify_all();
    return level;
}

void FolderLevels::run() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] {
                return stop_ || ready_.empty() || ready_entries_ < kMaxReadyEntries;
            });
            if (stop_) return;
        }
        if (!read_one()) return;
    }
}

bool FolderLevels::read_one() {
    if (pending_.empty()) {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        changed_.notify_all();
        return false;
    }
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
    std::lock_guard<std::mutex> lock(mutex_);
    ready_entries_ += level.entries.size();
    ready_.push_back(std::move(level));
    changed_.notify_all();
    return true;
}

}  // namespace vantrel
