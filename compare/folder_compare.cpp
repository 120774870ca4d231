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

bool is_ignored(std::string_view name) {
    return std::find(std::begin(kIgnoredNames), std::end(kIgnoredNames), name) !=
           std::end(kIgnoredNames);
}

// Opens one side, dropping its excluded names and moving its ignored ones,
// with why, to the end of `ignored`.
std::optional<OpenFolder> open_side(const std::string& path,
                                    const std::vector<ExcludedName>& excluded,
                                    const std::vector<std::string>& patterns,
                                    std::vector<IgnoredName>* ignored, Error* error) {
    std::optional<OpenFolder> folder = OpenFolder::open(path, error);
    if (!folder) return std::nullopt;
    std::erase_if(folder->names(), [&](std::string& name) {
        if (std::optional<std::string> why = left_out_by(name, patterns)) {
            ignored->push_back({std::move(name), false, false, std::move(*why)});
            return true;
        }
        return std::any_of(excluded.begin(), excluded.end(), [&](const ExcludedName& e) {
            return e.folder == folder->id() && compare_names(e.name, name) == 0;
        });
    });
    return folder;
}

}  // namespace

std::optional<std::string> left_out_by(const std::string& name,
                                       const std::vector<std::string>& patterns) {
    if (is_ignored(name)) return "";
    for (const std::string& pattern : patterns) {
        if (glob_matches(pattern, name, names_ignore_case())) return pattern;
    }
    return std::nullopt;
}

std::optional<ExcludedName> excluded_name_of(const std::string& path) {
    const std::string folder = folder_part(path);
    PathInfo info = path_info(folder.empty() ? "." : folder);
    if (info.kind != PathKind::kFolder) return std::nullopt;
    return ExcludedName{info.id, base_name(path)};
}

std::optional<FolderListing> list_folder_pair(const std::string& left, const std::string& right,
                                              Error* error,
                                              const std::vector<ExcludedName>& excluded,
                                              const std::vector<std::string>& excluded_patterns) {
    FolderListing listing;
    std::vector<IgnoredName> right_ignored;
    std::optional<OpenFolder> l =
        open_side(left, excluded, excluded_patterns, &listing.ignored, error);
    if (!l) return std::nullopt;
    std::optional<OpenFolder> r =
        open_side(right, excluded, excluded_patterns, &right_ignored, error);
    if (!r) return std::nullopt;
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

    listing.left = left;
    listing.right = right;
    listing.left_id = l->id();
    listing.right_id = r->id();
    std::vector<std::string>& ln = l->names();
    std::vector<std::string>& rn = r->names();
    size_t i = 0, j = 0;
    while (i < ln.size() || j < rn.size()) {
        int order = i == ln.size() ? 1 : j == rn.size() ? -1 : compare_names(ln[i], rn[j]);
        if (order < 0) {
            listing.left_only.push_back(std::move(ln[i++]));
        } else if (order > 0) {
            listing.right_only.push_back(std::move(rn[j++]));
        } else {
            // A common name as written in the left folder, on both sides.
            std::string& name = ln[i];
            FileSnapshot ls, rs;
            PathKind lk = l->kind_of(name, &ls);
            PathKind rk = r->kind_of(name, &rs);
            if (lk == PathKind::kFile && rk == PathKind::kFile) {
                listing.common_files.push_back({std::move(name), ls, rs});
            } else if (lk == PathKind::kFolder && rk == PathKind::kFolder) {
                listing.common_folders.push_back(std::move(name));
            } else {
                listing.mismatched.push_back({std::move(name), lk, rk});
            }
            ++i;
            ++j;
        }
    }
    return listing;
}

FileVerdict compare_listed_file(const FolderListing& listing, const CommonFile& file,
                                FileDigests* digests) {
    return compare_file_bytes(join_path(listing.left, file.name), file.left,
                              join_path(listing.right, file.name), file.right, digests);
}

}  // namespace vantrel
