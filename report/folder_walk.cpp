// The folder walk: each level compared, its entries given a kind, sorted by
// name and written out in turn, common sub-folders walked where they sort.
#include "report/folder_walk.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "base/dlog.h"
#include "compare/folder_compare.h"
#include "platform/path_display.h"
#include "report/summary_rows.h"
#include "report/summary_table.h"
#include "text/utf8.h"

namespace vantrel {
namespace {

// What a name found on either side becomes. Two differing text files are
// compared line by line; two files that differ but are not both text, two
// entries of different kinds and pairs that cannot be read are not compared.
enum class EntryKind { kLeftOnly, kRightOnly, kDifferingText, kSame, kNotCompared, kFolder };

struct Item {
    std::string name;
    EntryKind kind;
    FileDigests digests;  // of the common files read to their end
};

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

// The warning for a name that is on both sides but cannot be compared.
std::string mismatch_warning(const std::string& left, const std::string& right,
                             const MismatchedName& m) {
    auto usable = [](PathKind kind) {
        return kind == PathKind::kFile || kind == PathKind::kFolder;
    };
    if (usable(m.left) && usable(m.right)) {
        return "w, Cannot compare a file with a folder: " + escape_invalid_utf8(left) + ", " +
               escape_invalid_utf8(right);
    }
    std::string odd;
    if (!usable(m.left)) odd = escape_invalid_utf8(left);
    if (!usable(m.right)) odd += (odd.empty() ? "" : ", ") + escape_invalid_utf8(right);
    return "w, Not a file or folder: " + odd;
}

// Every entry of one level with its kind, in name order. Only files that
// differ are tested for text.
std::vector<Item> sorted_items(const FolderListing& listing) {
    std::vector<Item> items;
    for (const std::string& name : listing.left_only)
        items.push_back({name, EntryKind::kLeftOnly, {}});
    for (const std::string& name : listing.right_only) {
        items.push_back({name, EntryKind::kRightOnly, {}});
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
        items.push_back({file.name, kind, std::move(digests)});
    }
    for (const std::string& name : listing.common_folders)
        items.push_back({name, EntryKind::kFolder, {}});
    for (const MismatchedName& m : listing.mismatched) {
        dlog(
            mismatch_warning(join_path(listing.left, m.name), join_path(listing.right, m.name), m));
        items.push_back({m.name, EntryKind::kNotCompared, {}});
    }
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return name_less(a.name, b.name); });
    return items;
}

class FolderWalk {
  public:
    FolderWalk(SummaryTable& table, std::vector<ExcludedName> excluded)
        : table_(table), excluded_(std::move(excluded)) {}

    void walk(const std::string& dir1, const std::string& dir2) {
        if (stopped(dir1)) return;
        std::vector<Item> items;
        {
            Error error;
            std::optional<FolderListing> listing =
                list_folder_pair(dir1, dir2, &error, excluded_, table_.options().excluded_patterns);
            if (!listing) {
                dlog("e, Could not list the folder " + escape_invalid_utf8(error.path) + ": " +
                     error.text);
                table_.add_plain_row("-", dir1, dir2, PathsShown::kFullPaths, "比較失敗");
                return;
            }
            // Links can lead to a pair of folders more than once (back up the
            // tree, or many links to one place): each pair is walked once.
            if (!visited_.insert({listing->left_id, listing->right_id}).second) {
                dlog("w, Not entering " + escape_invalid_utf8(dir1) + " and " +
                     escape_invalid_utf8(dir2) + ": links lead to folders compared already");
                return;
            }
            log_ignored(*listing);
            items = sorted_items(*listing);
        }
        for (const auto& [name, kind, digests] : items) {
            std::string left_path = join_path(dir1, name);
            if (stopped(left_path)) break;
            std::string right_path = join_path(dir2, name);
            switch (kind) {
                case EntryKind::kLeftOnly:
                    table_.add_plain_row("-", left_path, std::nullopt, PathsShown::kFullPaths, "-");
                    break;
                case EntryKind::kRightOnly:
                    table_.add_plain_row("-", std::nullopt, right_path, PathsShown::kFullPaths,
                                         "-");
                    break;
                case EntryKind::kDifferingText:
                    table_.add_text_pair(left_path, right_path, PathsShown::kFullPaths, digests);
                    break;
                case EntryKind::kSame:
                    table_.add_plain_row("-", left_path, right_path, PathsShown::kFullPaths, "なし",
                                         digests);
                    break;
                case EntryKind::kNotCompared:
                    table_.add_plain_row("-", left_path, right_path, PathsShown::kFullPaths,
                                         "比較失敗", digests);
                    break;
                case EntryKind::kFolder:
                    walk(left_path, right_path);
                    break;
            }
        }
    }

    size_t ignored_entries() const { return ignored_entries_; }

  private:
    // One warning per name on the ignore list or matching an excluded
    // pattern, with its paths where found: nothing of it stands in the table.
    void log_ignored(const FolderListing& listing) {
        for (const IgnoredName& entry : listing.ignored) {
            std::string where;
            if (entry.on_left) where = escape_invalid_utf8(join_path(listing.left, entry.name));
            if (entry.on_right) {
                where += (where.empty() ? "" : ", ") +
                         escape_invalid_utf8(join_path(listing.right, entry.name));
            }
            if (entry.pattern.empty()) {
                dlog("w, Not compared, a name always left out: " + where);
            } else {
                dlog("w, Not compared, a name left out by --exclude=" +
                     escape_invalid_utf8(entry.pattern) + ": " + where);
            }
            ignored_entries_ += entry.on_left + entry.on_right;
        }
    }

    // True once nothing more can go into the report: the summary table has
    // reached the sheet's last row, or the workbook took no more sheets. The
    // first time, the log says where the walk stopped.
    bool stopped(const std::string& next) {
        if (stopped_) return true;
        if (table_.idx() > kMaxRows) {
            dlog("w, The summary table is full; the folder walk stops before " +
                 escape_invalid_utf8(next));
            stopped_ = true;
        } else if (table_.workbook().broken()) {
            dlog("e, The workbook takes no more sheets; the folder walk stops before " +
                 escape_invalid_utf8(next));
            stopped_ = true;
        }
        return stopped_;
    }

    SummaryTable& table_;
    std::vector<ExcludedName> excluded_;           // the report's own files
    std::set<std::pair<NodeId, NodeId>> visited_;  // folder pairs walked so far
    bool stopped_ = false;
    size_t ignored_entries_ = 0;
};

}  // namespace

FolderWalkOutcome compare_dirs(const std::string& dir1, const std::string& dir2,
                               SummaryTable& table) {
    // The report may be written into one of the compared folders: its claimed
    // name and its temporary file are not part of the comparison.
    std::vector<ExcludedName> excluded;
    for (const std::string& path : table.workbook().own_paths()) {
        if (std::optional<ExcludedName> name = excluded_name_of(path)) excluded.push_back(*name);
    }
    FolderWalk walk(table, std::move(excluded));
    walk.walk(dir1, dir2);
    return {table.idx(), walk.ignored_entries()};
}

}  // namespace vantrel
