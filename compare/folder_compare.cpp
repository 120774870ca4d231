// Two folders compared one level deep over the platform's folder access:
// ignored and excluded names dropped, names matched, kinds sorted, and
// common files compared by size, then by their bytes.
#include "compare/folder_compare.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "platform/path_display.h"
#include "platform/sha256.h"
#include "text/glob_match.h"

namespace vantrel {
namespace {

constexpr size_t kChunk = 128 * 1024;

bool is_ignored(std::string_view name) {
    return std::find(std::begin(kIgnoredNames), std::end(kIgnoredNames), name) !=
           std::end(kIgnoredNames);
}

// Why `name` is left out: nothing when it is not; "" when it is on the
// ignore list; else the first pattern it matches.
std::optional<std::string> left_out_by(const std::string& name,
                                       const std::vector<std::string>& patterns) {
    if (is_ignored(name)) return "";
    for (const std::string& pattern : patterns) {
        if (glob_matches(pattern, name, names_ignore_case())) return pattern;
    }
    return std::nullopt;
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
    if (file.left.size != file.right.size) return FileVerdict::kDiffer;
    // One file reached from both sides (links, or a folder compared with
    // itself) is equal to itself.
    if (file.left.id == file.right.id) {
        if (digests != nullptr) {
            const FileSnapshot& s = file.left;
            if (std::optional<FileRead> read =
                    read_file_digest(join_path(listing.left, file.name),
                                     {PathKind::kFile, s.id, 0, s.size, s.modified_ns})) {
                digests->keep_left(*read);
                digests->keep_right(*read);
            }
        }
        return FileVerdict::kEqual;
    }

    ListedFileReader a(join_path(listing.left, file.name), file.left);
    ListedFileReader b(join_path(listing.right, file.name), file.right);
    if (!a.is_open() || !b.is_open()) return FileVerdict::kNotComparable;
    // Whether each side is still as listed, as its open handle says: a file
    // written to while it was read may show bytes of two states at once, so
    // no verdict is drawn from it.
    auto changed_meanwhile = [&] {
        const bool left = a.facts() != std::optional(file.left);
        const bool right = b.facts() != std::optional(file.right);
        if (digests != nullptr) {
            digests->left_changed = left;
            digests->right_changed = right;
        }
        return left || right;
    };
    // Sized to the file and left uninitialised: most files are small, and
    // clearing a full chunk per pair would cost more than reading them.
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(file.left.size, kChunk)) + 1;
    auto buffer = std::make_unique_for_overwrite<char[]>(2 * chunk);
    char* da = buffer.get();
    char* db = da + chunk;
    // The bytes are hashed once they are known equal on both sides, so one
    // hash gives both digests.
    std::optional<Sha256> hash;
    if (digests != nullptr) hash.emplace();
    for (uint64_t rest = file.left.size; rest > 0;) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(rest, kChunk));
        // A short read means the file shrank since it was listed (its
        // handle says so); a failed one, that it could not be read.
        if (a.read(da, want) != static_cast<int64_t>(want) ||
            b.read(db, want) != static_cast<int64_t>(want)) {
            changed_meanwhile();
            return FileVerdict::kNotComparable;
        }
        if (std::memcmp(da, db, want) != 0) {
            if (changed_meanwhile()) return FileVerdict::kNotComparable;
            // When the buffers hold the files' ends, each side's digest
            // follows from them (a file that grew meanwhile gets none):
            // small files, most of a tree, are then read once.
            if (hash && rest == want && a.read(da + want, 1) == 0 && b.read(db + want, 1) == 0 &&
                !changed_meanwhile()) {
                Sha256 right;
                right.copy_from(*hash);
                hash->update(da, want);
                right.update(db, want);
                digests->left = hash->finish_hex();
                digests->right = right.finish_hex();
            }
            return FileVerdict::kDiffer;
        }
        if (hash) hash->update(da, want);
        rest -= want;
    }
    // Anything past the listed size means the file grew meanwhile.
    if (a.read(da, 1) != 0 || b.read(db, 1) != 0) {
        changed_meanwhile();
        return FileVerdict::kNotComparable;
    }
    if (changed_meanwhile()) return FileVerdict::kNotComparable;
    if (digests != nullptr) {
        digests->left = digests->right = hash->finish_hex();
    }
    return FileVerdict::kEqual;
}

}  // namespace vantrel
