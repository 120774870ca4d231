// Two folders compared one level deep over the platform's folder access:
// ignored and excluded names dropped, names matched, kinds sorted, and
// common files compared by size, then by their bytes (file_bytes.h).
#include "compare/folder_compare.h"

#include <algorithm>
#include <iterator>

#include "platform/path_display.h"
#include "text/glob_match.h"

namespace vantrel {
namespace {

// Listing and comparing are two separate steps here. The three public listing functions all go
// through list_sides(), which opens each side with open_side(), filters its names, and then walks
// both name lists in step, as a merge does. That walk needs both lists in the order of
// compare_names(). No file content is read for a listing; compare_listed_file() later takes a name
// and its two snapshots from the finished listing and reads the bytes.
bool is_ignored(std::string_view name) {
    return std::find(std::begin(kIgnoredNames), std::end(kIgnoredNames), name) !=
           std::end(kIgnoredNames);
}

// Opens one side, dropping its excluded names and moving its ignored ones,
// with why, to the end of `ignored`; with `keep_listed_kinds`, as OpenFolder::open.
std::optional<OpenFolder> open_side(const std::string& path,
                                    const std::vector<ExcludedName>& excluded,
                                    const std::vector<std::string>& patterns,
                                    std::vector<IgnoredName>* ignored, Error* error,
                                    bool keep_listed_kinds) {
    std::optional<OpenFolder> folder = OpenFolder::open(path, error, keep_listed_kinds);
    if (!folder) return std::nullopt;
    std::erase_if(folder->names(), [&](std::string& name) {
        // Tested before the excluded names, so a name that both rules catch is still reported as
        // ignored, with its reason.
        if (std::optional<std::string> why = left_out_by(name, patterns)) {
            ignored->push_back({std::move(name), false, false, std::move(*why)});
            return true;
        }
        // An excluded name leaves no entry in `ignored`. It counts only in the folder with the
        // recorded id, so the same name in another folder stays listed.
        return std::any_of(excluded.begin(), excluded.end(), [&](const ExcludedName& e) {
            return e.folder == folder->id() && compare_names(e.name, name) == 0;
        });
    });
    return folder;
}

}  // namespace

// An engaged result means left out, whatever its text; callers must test the optional, not the
// string. The fixed names match exactly and come first, while patterns follow the platform's case
// rule. The first matching pattern is the reason: with "*.o" before "a*", the name "a.o" gives
// "*.o".
std::optional<std::string> left_out_by(const std::string& name,
                                       const std::vector<std::string>& patterns) {
    if (is_ignored(name)) return "";
    for (const std::string& pattern : patterns) {
        if (glob_matches(pattern, name, names_ignore_case())) return pattern;
    }
    return std::nullopt;
}

// Ties the name to its folder's id rather than to a path, so another spelling of the folder's path
// still matches. Only the folder has to exist; the entry itself is not examined, so it may be
// created later. A bare name is taken to lie in the current folder.
std::optional<ExcludedName> excluded_name_of(const std::string& path) {
    const std::string folder = folder_part(path);
    PathInfo info = path_info(folder.empty() ? "." : folder);
    if (info.kind != PathKind::kFolder) return std::nullopt;
    return ExcludedName{info.id, base_name(path)};
}

namespace {

// Lists the two sides as list_folder_pair() does; a side that is nothing is
// not there (every entry is on the other side only). With `one_sided_kinds`,
// the kinds of the names on one side only too. With `as_listed`, each kind
// is what the listing says where it says it (OpenFolder::listed_kind),
// examined only where it does not, and no file has a snapshot then.
std::optional<FolderListing> list_sides(const std::string* left, const std::string* right,
                                        Error* error, const std::vector<ExcludedName>& excluded,
                                        const std::vector<std::string>& excluded_patterns,
                                        bool one_sided_kinds, bool as_listed = false) {
    FolderListing listing;
    std::vector<IgnoredName> right_ignored;
    std::optional<OpenFolder> l, r;
    // The left side is opened first, so when both would fail, `error` tells of the left. One
    // failing side ends the whole listing.
    if (left) {
        l = open_side(*left, excluded, excluded_patterns, &listing.ignored, error, as_listed);
        if (!l) return std::nullopt;
    }
    if (right) {
        r = open_side(*right, excluded, excluded_patterns, &right_ignored, error, as_listed);
        if (!r) return std::nullopt;
    }
    // Entries ignored on both sides become one: "a.o" in both folders gives a single entry with
    // both flags set, keeping the left spelling and reason. Entries found only on the right follow
    // the left ones.
    for (IgnoredName& entry : listing.ignored) entry.on_left = true;
    for (IgnoredName& entry : right_ignored) {
        auto on_left = std::find_if(
            listing.ignored.begin(), listing.ignored.end(),
            [&](const IgnoredName& seen) { return compare_names(seen.name, entry.name) == 0; });
        if (on_left != listing.ignored.end()) {
            on_left->on_right = true;
        } else {
            entry.on_right = true;
            listing.ignored.push_back(std::move(entry));
        }
    }

    if (left) listing.left = *left;
    if (right) listing.right = *right;
    if (l) listing.left_id = l->id();
    if (r) listing.right_id = r->id();
    // Stands in for the names of an absent side, so that the walk below needs no special case:
    // with no names there, that side's folder is never dereferenced.
    std::vector<std::string> none;
    std::vector<std::string>& ln = l ? l->names() : none;
    std::vector<std::string>& rn = r ? r->names() : none;
    // kMissing here means that the listing gave no kind, which sends the name on to be examined;
    // `seen` is handed on only then.
    auto kind_of = [&](const OpenFolder& folder, const std::string& name, FileSnapshot* seen) {
        const PathKind listed = as_listed ? folder.listed_kind(name) : PathKind::kMissing;
        return listed != PathKind::kMissing ? listed : folder.kind_of(name, seen);
    };
    // Keeps `kinds` parallel to `names`, the same index for the same entry, or leaves it empty
    // when kinds were not asked for. The kind is looked up before the name is moved away.
    auto only = [&](const OpenFolder& folder, std::string& name, std::vector<std::string>* names,
                    std::vector<OnlyEntry>* kinds) {
        if (one_sided_kinds) {
            OnlyEntry entry;
            entry.kind = kind_of(folder, name, &entry.seen);
            kinds->push_back(entry);
        }
        names->push_back(std::move(name));
    };
    size_t i = 0, j = 0;
    while (i < ln.size() || j < rn.size()) {
        // A side that has run out lets the other go on. With a, c on the left and b, c on the
        // right, a is left only, b right only, and c common. In unsorted lists a common name could
        // be passed by and reported once for each side.
        int order = i == ln.size() ? 1 : j == rn.size() ? -1 : compare_names(ln[i], rn[j]);
        if (order < 0) {
            only(*l, ln[i++], &listing.left_only, &listing.left_only_kinds);
        } else if (order > 0) {
            only(*r, rn[j++], &listing.right_only, &listing.right_only_kinds);
        } else {
            // A common name as written in the left folder, on both sides.
            std::string& name = ln[i];
            FileSnapshot ls, rs;
            // Both kinds are taken under the left spelling, and before `name` is moved into one of
            // the lists.
            PathKind lk = kind_of(*l, name, &ls);
            PathKind rk = kind_of(*r, name, &rs);
            if (lk == PathKind::kFile && rk == PathKind::kFile) {
                listing.common_files.push_back({std::move(name), ls, rs});
            } else if (lk == PathKind::kFolder && rk == PathKind::kFolder) {
                listing.common_folders.push_back(std::move(name));
            } else {
                // Takes every pair that is not two files or two folders, so also two entries of
                // one and the same other kind.
                listing.mismatched.push_back({std::move(name), lk, rk});
            }
            ++i;
            ++j;
        }
    }
    return listing;
}

}  // namespace

std::optional<FolderListing> list_folder_pair(const std::string& left, const std::string& right,
                                              Error* error,
                                              const std::vector<ExcludedName>& excluded,
                                              const std::vector<std::string>& excluded_patterns,
                                              bool one_sided_kinds) {
    return list_sides(&left, &right, error, excluded, excluded_patterns, one_sided_kinds);
}

// Either side may be null, and kinds of one-sided names are always gathered.
std::optional<FolderListing> list_as_listed(const std::string* left, const std::string* right,
                                            Error* error,
                                            const std::vector<ExcludedName>& excluded,
                                            const std::vector<std::string>& excluded_patterns) {
    return list_sides(left, right, error, excluded, excluded_patterns, true, true);
}

// Exactly one pointer is set, so every name kept lands in that side's only-list, with its kind,
// and the common lists stay empty.
std::optional<FolderListing> list_one_side(const std::string& path, bool on_left, Error* error,
                                           const std::vector<ExcludedName>& excluded,
                                           const std::vector<std::string>& excluded_patterns) {
    return list_sides(on_left ? &path : nullptr, on_left ? nullptr : &path, error, excluded,
                      excluded_patterns, true);
}

// The right file is opened by the left spelling too. The snapshots date from the listing: unequal
// sizes there decide unread, and otherwise a file changed since then is not comparable.
FileVerdict compare_listed_file(const FolderListing& listing, const CommonFile& file,
                                FileDigests* digests) {
    return compare_file_bytes(join_path(listing.left, file.name), file.left,
                              join_path(listing.right, file.name), file.right, digests);
}

}  // namespace vantrel
