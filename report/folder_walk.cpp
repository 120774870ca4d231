// The folder walk: each level's entries (read ahead, folder_levels.h)
// written out in turn, common sub-folders walked where they sort.
#include "report/folder_walk.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "base/dlog.h"
#include "compare/folder_compare.h"
#include "platform/path_display.h"
#include "report/folder_levels.h"
#include "report/plain_verdict.h"
#include "report/rename_search.h"
#include "report/summary_rows.h"
#include "report/summary_table.h"
#include "report/text_pair_ahead.h"
#include "text/utf8.h"

namespace vantrel {
namespace {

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

class FolderWalk {
  public:
    // With `renames` (kept by pointer), renamed pairs take the place of
    // their added files and their removed files have no row.
    FolderWalk(SummaryTable& table, LevelSource& levels, const FoundRenames* renames)
        : table_(table), levels_(levels), renames_(renames) {}

    void walk(const std::string& dir1, const std::string& dir2) {
        if (stopped(dir1)) return;
        FolderLevel level = levels_.next();
        // The levels come in the walk's own order, read ahead: a level of
        // other folders would put its rows in the wrong place.
        if (level.left != dir1 || level.right != dir2) {
            throw std::runtime_error("the folder walk was given the folders " +
                                     escape_invalid_utf8(level.left) + " and " +
                                     escape_invalid_utf8(level.right) + " where it expected " +
                                     escape_invalid_utf8(dir1) + " and " +
                                     escape_invalid_utf8(dir2));
        }
        if (!level.listing) {
            dlog("e, Could not list the folder " + escape_invalid_utf8(level.error.path) + ": " +
                 level.error.text);
            const std::string_view side = level.error.path == dir2 ? "R: " : "L: ";
            table_.add_plain_row("-", dir1, dir2, PathsShown::kFullPaths, kComparisonFailed, {},
                                 unreadable_note(std::string(side) + level.error.text));
            return;
        }
        if (level.revisited) {
            dlog("w, Not entering " + escape_invalid_utf8(dir1) + " and " +
                 escape_invalid_utf8(dir2) + ": links lead to folders compared already");
            return;
        }
        log_ignored(*level.listing);
        for (const MismatchedName& m : level.listing->mismatched) {
            dlog(mismatch_warning(levels_.entry_path(dir1, m.name),
                                  levels_.entry_path(dir2, m.name), m));
        }
        for (size_t i = 0; i < level.entries.size(); ++i) {
            const auto& [name, kind, digests, note, missing] = level.entries[i];
            std::string left_path = levels_.entry_path(dir1, name);
            if (stopped(left_path)) break;
            std::string right_path = levels_.entry_path(dir2, name);
            const bool one_sided = kind == EntryKind::kLeftOnly || kind == EntryKind::kRightOnly ||
                                   (missing != MissingSide::kNeither && kind != EntryKind::kFolder);
            if (renames_ != nullptr && one_sided) {
                const bool on_left = kind == EntryKind::kLeftOnly || missing == MissingSide::kRight;
                if (on_left && renames_->removed.count(left_path) != 0) continue;
                if (!on_left) {
                    if (auto found = renames_->by_added.find(right_path);
                        found != renames_->by_added.end()) {
                        add_renamed(found->second);
                        continue;
                    }
                }
            }
            if (missing != MissingSide::kNeither && kind != EntryKind::kFolder) {
                add_one_sided(level.entries[i], left_path, right_path);
                continue;
            }
            switch (kind) {
                case EntryKind::kLeftOnly:
                    one_sided_unshown_ += !table_.options().new_files;
                    table_.add_plain_row("-", left_path, std::nullopt, PathsShown::kFullPaths, "-",
                                         digests, note);
                    break;
                case EntryKind::kRightOnly:
                    one_sided_unshown_ += !table_.options().new_files;
                    table_.add_plain_row("-", std::nullopt, right_path, PathsShown::kFullPaths,
                                         "-", digests, note);
                    break;
                case EntryKind::kDifferingText:
                    add_text_pair(level, i, left_path, right_path);
                    break;
                case EntryKind::kSame:
                    table_.add_plain_row("-", left_path, right_path, PathsShown::kFullPaths,
                                         kNoDifference, digests, note);
                    break;
                case EntryKind::kChangedUnread:
                    table_.add_plain_row("-", left_path, right_path, PathsShown::kFullPaths,
                                         kDifferent, digests, note);
                    break;
                case EntryKind::kNotCompared:
                    // The names of different kinds were logged with the level.
                    if (digests.left_seen) {
                        dlog("w, " + escape_invalid_utf8(left_path) + ", " +
                             escape_invalid_utf8(right_path) + ": " + note);
                    }
                    table_.add_plain_row("-", left_path, right_path, PathsShown::kFullPaths,
                                         kComparisonFailed, digests, note);
                    break;
                case EntryKind::kFolder:
                    walk(left_path, right_path);
                    break;
            }
        }
    }

    size_t ignored_entries() const { return ignored_entries_; }
    // Files found on one side only whose contents no row shows (new files
    // not asked for), folders on one side only counted as one each.
    size_t one_sided_unshown() const { return one_sided_unshown_; }

    // Waits for the pair compared ahead that no row took (the walk stopped
    // early); rethrows what its worker threw.
    void finish() {
        if (ahead_) ahead_->wait();
    }

  private:
    // An entry found on one side only, shown: its file compared with an
    // empty one, or the row that says why it is not.
    void add_one_sided(const LevelEntry& entry, const std::string& left_path,
                       const std::string& right_path) {
        FileDigests digests = entry.digests;
        std::optional<TextComparison> comparison;
        std::string why = entry.note;
        if (entry.kind == EntryKind::kDifferingText) {
            // Read as the search for renames reads such a file, then
            // compared with nothing.
            const bool on_left = entry.missing == MissingSide::kRight;
            const OneSidedFile file{on_left ? left_path : right_path, "", on_left, 0,
                                    on_left ? digests.left_object : digests.right_object};
            if (std::optional<std::string> bytes = levels_.read_one_sided(file, &digests, &why)) {
                const uint64_t size = bytes->size();
                comparison = compare_with_nothing(std::move(*bytes), entry.missing,
                                                  table_.options().lines, file.path,
                                                  table_.options().encodings);
                if (!comparison) why = one_sided_not_text_note(on_left, size);
            }
        }
        table_.add_one_sided_file(left_path, right_path, entry.missing, PathsShown::kFullPaths,
                                  std::move(comparison), digests, why);
    }

    // A renamed pair where its added file stands: the two files compared as
    // any pair, noted as renamed.
    void add_renamed(const RenamedFile& renamed) {
        FileDigests digests;
        std::string why;
        std::optional<std::string> removed = levels_.read_one_sided(renamed.removed, &digests, &why);
        std::optional<std::string> added;
        if (removed) added = levels_.read_one_sided(renamed.added, &digests, &why);
        const std::string note = renamed_note(renamed);
        const std::string& left = renamed.removed.path;
        const std::string& right = renamed.added.path;
        if (!removed || !added) {
            table_.add_renamed_pair(left, right, PathsShown::kFullPaths, std::nullopt, digests, note,
                                    kComparisonFailed, why);
            return;
        }
        if (*removed == *added) {
            table_.add_renamed_pair(left, right, PathsShown::kFullPaths, std::nullopt, digests, note,
                                    kNoDifference, "");
            return;
        }
        const uint64_t left_size = removed->size(), right_size = added->size();
        std::optional<TextLines> left_lines, right_lines;
        auto head = [](const std::string& bytes) {
            return std::string_view(bytes).substr(0, kTextTestSize);
        };
        if (is_text_head(head(*removed)) && is_text_head(head(*added))) {
            const std::vector<Encoding>& chosen = table_.options().encodings;
            left_lines = decode_text_lines(std::move(*removed), chosen);
            if (left_lines) right_lines = decode_text_lines(std::move(*added), chosen);
        }
        if (!left_lines || !right_lines) {
            table_.add_renamed_pair(left, right, PathsShown::kFullPaths, std::nullopt, digests, note,
                                    kComparisonFailed, not_text_note(left_size, right_size));
            return;
        }
        table_.add_renamed_pair(left, right, PathsShown::kFullPaths,
                                compare_text_lines(std::move(*left_lines), std::move(*right_lines),
                                                   table_.options().lines, left, right),
                                digests, note, "", "");
    }

    // The differing text files of entry `i` of `level`: compared ahead, or
    // now; while the detail sheet is written, the next pair of the level is
    // compared on a worker (one pair ahead at most, and only a small one).
    void add_text_pair(const FolderLevel& level, size_t i, const std::string& left_path,
                       const std::string& right_path) {
        std::unique_ptr<TextPairAhead> pair;
        if (ahead_ && ahead_->left_path() == left_path && ahead_->right_path() == right_path) {
            pair = std::move(ahead_);
        }
        FileDigests digests = level.entries[i].digests;
        std::optional<TextComparison> comparison;
        if (pair) comparison = pair->take(&digests);
        if (!ahead_ && table_.options().parallelism > 1 && levels_.compares_ahead()) {
            for (size_t j = i + 1; j < level.entries.size(); ++j) {
                const LevelEntry& next = level.entries[j];
                if (next.kind != EntryKind::kDifferingText) continue;
                if (next.missing != MissingSide::kNeither) break;
                uint64_t bytes = (next.digests.left_seen ? next.digests.left_seen->size : 0) +
                                 (next.digests.right_seen ? next.digests.right_seen->size : 0);
                if (bytes <= kMaxPairAheadBytes) {
                    ahead_ = std::make_unique<TextPairAhead>(levels_.entry_path(level.left, next.name),
                                                             levels_.entry_path(level.right, next.name),
                                                             table_.options(), next.digests);
                }
                break;
            }
        }
        if (!pair) {
            comparison = levels_.compare_text(left_path, right_path, table_.options(), &digests);
        }
        if (!comparison) {
            table_.add_judged_pair(left_path, right_path, PathsShown::kFullPaths,
                                   levels_.untext_verdict(left_path, right_path, &digests),
                                   digests);
            return;
        }
        table_.add_compared_text_pair(left_path, right_path, PathsShown::kFullPaths,
                                      std::move(comparison), digests);
    }

    // One warning per name on the ignore list or matching an excluded
    // pattern, with its paths where found: nothing of it stands in the table.
    void log_ignored(const FolderListing& listing) {
        for (const IgnoredName& entry : listing.ignored) {
            std::string where;
            if (entry.on_left) {
                where = escape_invalid_utf8(levels_.entry_path(listing.left, entry.name));
            }
            if (entry.on_right) {
                where += (where.empty() ? "" : ", ") +
                         escape_invalid_utf8(levels_.entry_path(listing.right, entry.name));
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
    // reached the sheet's last row, or the workbook cannot be saved. The
    // first time, the log says where the walk stopped, and why.
    bool stopped(const std::string& next) {
        if (stopped_) return true;
        if (table_.idx() > kMaxRows) {
            dlog("w, The summary table is full; the folder walk stops before " +
                 escape_invalid_utf8(next));
            stopped_ = true;
        } else if (table_.workbook().broken()) {
            dlog("e, The report cannot be saved (" + table_.workbook().failure() +
                 "); the folder walk stops before " + escape_invalid_utf8(next));
            stopped_ = true;
        }
        return stopped_;
    }

    SummaryTable& table_;
    LevelSource& levels_;
    const FoundRenames* renames_;
    std::unique_ptr<TextPairAhead> ahead_;  // the next pair, compared on a worker
    bool stopped_ = false;
    size_t ignored_entries_ = 0;
    size_t one_sided_unshown_ = 0;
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
    // The levels are read ahead on a worker while this thread writes.
    FolderLevels levels(dir1, dir2, std::move(excluded), table.options().excluded_patterns,
                        one_sided_taken(table.options()), table.options().parallelism);
    return walk_levels(levels, dir1, dir2, table);
}

OneSided one_sided_taken(const ComparisonOptions& options) {
    if (options.new_files) return OneSided::kShown;
    // A renamed file may lie in a folder on one side only.
    return options.rename_threshold != 0 ? OneSided::kWalked : OneSided::kNamed;
}

FolderWalkOutcome walk_levels(LevelSource& levels, const std::string& root1,
                              const std::string& root2, SummaryTable& table) {
    std::optional<FoundRenames> renames;
    if (table.options().rename_threshold != 0) {
        const ComparisonOptions& options = table.options();
        renames = find_renames(levels, options.lines, options.rename_threshold, options.encodings);
    }
    FolderWalk walk(table, levels, renames ? &*renames : nullptr);
    walk.walk(root1, root2);
    walk.finish();
    levels.finish();
    FolderWalkOutcome outcome{table.idx(), walk.ignored_entries(), walk.one_sided_unshown()};
    if (renames && renames->likeness_skipped) {
        outcome.renames_unsought = {renames->left_files, renames->right_files};
    }
    return outcome;
}

}  // namespace vantrel
