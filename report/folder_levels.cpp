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
// An entry found on one side only: a name, unless the listing knows its
// kind and it is a folder to walk, or a file with contents to show.
LevelEntry one_sided_entry(const std::string& name, bool on_left, const OnlyEntry* what,
                           OneSided one_sided) {
    // Starts as a plain name with `missing` at kNeither, which is also what an empty file ends as.
    LevelEntry entry{name, on_left ? EntryKind::kLeftOnly : EntryKind::kRightOnly, {}};
    if (what == nullptr) return entry;
    const MissingSide missing = on_left ? MissingSide::kRight : MissingSide::kLeft;
    // A file without bytes has no line to show against an empty side, so it stays a name even
    // under kShown. What the listing saw is kept on the file's own side, while `missing` names the
    // opposite one.
    if (what->kind == PathKind::kFile && what->seen.size > 0 && one_sided == OneSided::kShown) {
        entry.kind = EntryKind::kDifferingText;
        entry.missing = missing;
        (on_left ? entry.digests.left_seen : entry.digests.right_seen) = what->seen;
    } else if (what->kind == PathKind::kFolder) {
        // The folder case does not look at `one_sided`: a folder is walked whenever its kind is
        // known. For a pair of folders, read_one() tells the listing through its last argument
        // whether the mode is other than kNamed.
        entry.kind = EntryKind::kFolder;
        entry.missing = missing;
    }
    return entry;
}

// Appends the listing's groups one after the other and sorts them together at the end. read_one()
// relies on that order when it queues the sub-folders.
std::vector<LevelEntry> sorted_entries(const FolderListing& listing, OneSided one_sided) {
    std::vector<LevelEntry> entries;
    for (size_t i = 0; i < listing.left_only.size(); ++i) {
        // The list of kinds may be shorter than the list of names; a name past its end is passed
        // on with no kind and stays a plain name.
        const bool known = i < listing.left_only_kinds.size();
        entries.push_back(one_sided_entry(listing.left_only[i], true,
                                          known ? &listing.left_only_kinds[i] : nullptr,
                                          one_sided));
    }
    for (size_t i = 0; i < listing.right_only.size(); ++i) {
        const bool known = i < listing.right_only_kinds.size();
        entries.push_back(one_sided_entry(listing.right_only[i], false,
                                          known ? &listing.right_only_kinds[i] : nullptr,
                                          one_sided));
    }
    for (const CommonFile& file : listing.common_files) {
        // The starting kind stands for files that differ but are not both text and for files that
        // could not be compared; those cases set only the note.
        EntryKind kind = EntryKind::kNotCompared;
        std::string note;
        // Filled first with what the listing saw of each side, then handed to the comparison by
        // pointer to be completed.
        FileDigests digests{"", "", file.left, file.right};
        const std::string left = join_path(listing.left, file.name);
        const std::string right = join_path(listing.right, file.name);
        switch (compare_listed_file(listing, file, &digests)) {
            case FileVerdict::kEqual:
                kind = EntryKind::kSame;
                break;
            case FileVerdict::kDiffer:
                // A note here means that the pair is not to be compared line by line, so the kind
                // stays kNotCompared; without one the pair is differing text.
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
    // The digests stay empty on purpose: the walk logs a kNotCompared entry only when `left_seen`
    // is set, and it has already warned of these names from the listing.
    for (const MismatchedName& m : listing.mismatched) {
        entries.push_back({m.name, EntryKind::kNotCompared, {}, kinds_note(m.left, m.right)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const LevelEntry& a, const LevelEntry& b) { return name_less(a.name, b.name); });
    return entries;
}

}  // namespace

// The callback captures `this` and uses the other members, which are all constructed before
// `ahead_` because it is declared last.
FolderLevels::FolderLevels(std::string left, std::string right, std::vector<ExcludedName> excluded,
                           std::vector<std::string> excluded_patterns, OneSided one_sided,
                           unsigned parallelism)
    : excluded_(std::move(excluded)),
      patterns_(std::move(excluded_patterns)),
      one_sided_(one_sided),
      ahead_([this] { return read_one(); }) {
    // Copied before the strings are moved into `pending_`, since one_sided_files() starts again
    // from the top folders.
    tops_ = {left, right};
    // Must be in place before the worker starts: read_one() takes an empty `pending_` for the end
    // of the walk.
    pending_.push_back({std::move(left), std::move(right), MissingSide::kNeither});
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
                                                         const ComparisonOptions& options,
                                                         FileDigests* digests) {
    return compare_text_files(left, right, options.lines, digests, options.encodings);
}

// Keeps its own stack and its own set of visited pairs, because `pending_` and `visited_` belong
// to the worker. The members it shares with read_one() are only read.
std::vector<OneSidedFile> FolderLevels::one_sided_files() {
    // The folders are listed as the levels list them, on this thread, with
    // no file read; each pair of folders once, as there.
    std::vector<OneSidedFile> left, right;
    struct Pair {
        std::string left, right, tree_path;
        MissingSide missing;
    };
    std::vector<Pair> pending = {{tops_.first, tops_.second, "", MissingSide::kNeither}};
    std::set<std::pair<NodeId, NodeId>> visited;
    while (!pending.empty()) {
        Pair pair = std::move(pending.back());
        pending.pop_back();
        // Kinds as the listing says them: a stat for every name would cost
        // as much as the listing.
        std::optional<FolderListing> listing = list_as_listed(
            pair.missing == MissingSide::kLeft ? nullptr : &pair.left,
            pair.missing == MissingSide::kRight ? nullptr : &pair.right, nullptr, excluded_,
            patterns_);
        // A pair that cannot be listed is passed over without an error here. The listing is tested
        // first because the insert reads its ids; the insert both checks for an earlier visit and
        // records this one.
        if (!listing || !visited.insert({listing->left_id, listing->right_id}).second) continue;
        // The path below the top folders, the same for both sides. At the top it is the bare name,
        // so no path starts with a slash: "new", then "new/deeper".
        auto child = [&](std::string_view name) {
            return pair.tree_path.empty() ? std::string(name)
                                          : pair.tree_path + "/" + std::string(name);
        };
        std::vector<Pair> below;
        for (bool on_left : {true, false}) {
            const std::vector<std::string>& names = on_left ? listing->left_only : listing->right_only;
            const std::vector<OnlyEntry>& kinds =
                on_left ? listing->left_only_kinds : listing->right_only_kinds;
            for (size_t i = 0; i < names.size() && i < kinds.size(); ++i) {
                const std::string path = join_path(on_left ? pair.left : pair.right, names[i]);
                // Empty files are taken too, unlike in one_sided_entry(); the size goes along with
                // each file.
                if (kinds[i].kind == PathKind::kFile) {
                    (on_left ? left : right)
                        .push_back({path, child(names[i]), on_left, kinds[i].seen.size});
                } else if (kinds[i].kind == PathKind::kFolder) {
                    // Both paths are built although one does not exist; `missing` then makes the
                    // listing get a null pointer for that side.
                    below.push_back({join_path(pair.left, names[i]), join_path(pair.right, names[i]),
                                     child(names[i]),
                                     on_left ? MissingSide::kRight : MissingSide::kLeft});
                }
            }
        }
        for (const std::string& name : listing->common_folders) {
            below.push_back({join_path(pair.left, name), join_path(pair.right, name), child(name),
                             MissingSide::kNeither});
        }
        // The last folder pushed is taken first, so files do not come in the walk's order;
        // read_one() pushes in reverse to get that order.
        for (Pair& p : below) pending.push_back(std::move(p));
    }
    // All left files come before all right ones, and `on_left` still tells them apart.
    left.insert(left.end(), std::make_move_iterator(right.begin()),
                std::make_move_iterator(right.end()));
    return left;
}

// What was read is recorded in the digests even when the read failed. `why` is written only on
// failure, so a caller's earlier text survives a success.
std::optional<std::string> FolderLevels::read_one_sided(const OneSidedFile& file,
                                                        FileDigests* digests, std::string* why) {
    FileRead read;
    Error error;
    std::optional<std::string> bytes = read_whole_file(file.path, &read, &error);
    if (file.on_left) {
        digests->keep_left(read);
    } else {
        digests->keep_right(read);
    }
    if (!bytes) *why = unreadable_note((file.on_left ? "L: " : "R: ") + error.text);
    return bytes;
}

PlainVerdict FolderLevels::untext_verdict(const std::string& left, const std::string& right,
                                          FileDigests* digests) {
    return judge_by_bytes(left, right, digests);
}

std::optional<FolderLevel> FolderLevels::read_one() {
    if (pending_.empty()) return std::nullopt;
    FolderLevel level;
    // Everything needed is taken out of the last element before pop_back() destroys it.
    const MissingSide missing = pending_.back().missing;
    level.left = std::move(pending_.back().left);
    level.right = std::move(pending_.back().right);
    pending_.pop_back();
    // A folder on one side only is listed alone, every entry on its side.
    if (missing == MissingSide::kNeither) {
        level.listing = list_folder_pair(level.left, level.right, &level.error, excluded_,
                                         patterns_, one_sided_ != OneSided::kNamed);
    } else if (missing == MissingSide::kRight) {
        // Only the existing folder is listed, but the level keeps both paths, because the walk
        // checks both against the pair it expects.
        level.listing = list_one_side(level.left, true, &level.error, excluded_, patterns_);
    } else {
        level.listing = list_one_side(level.right, false, &level.error, excluded_, patterns_);
    }
    if (level.listing) {
        // Links can lead to a pair of folders more than once (back up the
        // tree, or many links to one place): each pair is entered once.
        level.revisited =
            !visited_.insert({level.listing->left_id, level.listing->right_id}).second;
    }
    // An unlisted or revisited pair is still returned as a level, with no entries and nothing
    // queued below it. The walk asks for one level per folder entry, so dropping it would put
    // later levels out of step.
    if (level.listing && !level.revisited) {
        level.entries = sorted_entries(*level.listing, one_sided_);
        // The common folders' levels come next, the first one first.
        for (auto entry = level.entries.rbegin(); entry != level.entries.rend(); ++entry) {
            if (entry->kind == EntryKind::kFolder) {
                pending_.push_back({join_path(level.left, entry->name),
                                    join_path(level.right, entry->name), entry->missing});
            }
        }
    }
    return level;
}

}  // namespace vantrel
