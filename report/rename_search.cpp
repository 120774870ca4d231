// Renamed files found before the walk: each file on one side only read,
// hashed and, when it is text, its counted lines hashed; then paired.
#include "report/rename_search.h"

#include <vector>

#include "base/dlog.h"
#include "compare/rename_pairs.h"
#include "platform/sha256.h"
#include "text/utf8.h"

namespace vantrel {

// Splits the one-sided files into left (removed) and right (added), reads each into a candidate
// holding its size, digest and, for text, line hashes, and hands both lists to pair_renames(). The
// pairs come back as indexes, so candidates[side] must keep the order and length of sides[side].
FoundRenames find_renames(LevelSource& levels, const LineRules& rules, unsigned threshold,
                          const std::vector<Encoding>& encodings) {
    FoundRenames found;
    std::vector<OneSidedFile> files = levels.one_sided_files();
    std::vector<OneSidedFile> sides[2];
    for (OneSidedFile& file : files) sides[file.on_left ? 0 : 1].push_back(std::move(file));
    found.left_files = sides[0].size();
    found.right_files = sides[1].size();
    // With one side empty no pair is possible, so nothing is read; the counts are already set and
    // likeness_skipped stays false.
    if (sides[0].empty() || sides[1].empty()) return found;
    // One side over the limit turns line hashing off for both, since likeness needs hashes on each
    // side; exactly at the limit still counts.
    const bool by_likeness =
        sides[0].size() <= kRenameCandidateLimit && sides[1].size() <= kRenameCandidateLimit;
    found.likeness_skipped = !by_likeness;
    std::vector<RenameCandidate> candidates[2];
    for (int side = 0; side < 2; ++side) {
        for (const OneSidedFile& file : sides[side]) {
            RenameCandidate candidate{file.tree_path, file.size, "", std::nullopt};
            // Every file is read: its size may not be known before (an empty
            // one pairs with nothing).
            {
                FileDigests digests;
                std::string why;
                if (std::optional<std::string> bytes = levels.read_one_sided(file, &digests, &why)) {
                    candidate.size = bytes->size();
                    // Hash before decoding, which moves the bytes away.
                    candidate.sha256 = sha256_hex(*bytes);
                    if (by_likeness && is_text_head(std::string_view(*bytes).substr(0, kTextTestSize))) {
                        if (std::optional<TextLines> text =
                                decode_text_lines(std::move(*bytes), encodings)) {
                            candidate.lines = counted_line_hashes(*text, rules, file.path);
                        }
                    }
                } else {
                    // An unreadable file is only logged; its candidate is still added, with an
                    // empty digest and no lines, so that later indexes do not shift.
                    dlog("w, " + escape_invalid_utf8(file.path) + ": " + why);
                }
            }
            candidates[side].push_back(std::move(candidate));
        }
    }
    for (const RenamePair& pair :
         pair_renames(candidates[0], candidates[1], threshold, by_likeness)) {
        RenamedFile renamed{sides[0][pair.left], sides[1][pair.right], pair.percent};
        found.removed.insert(renamed.removed.path);
        // The removed path is recorded first because this moves `renamed` away.
        found.by_added.emplace(renamed.added.path, std::move(renamed));
    }
    return found;
}

// Shows the tree paths, not the walk's paths that key FoundRenames, with invalid UTF-8 escaped.
std::string renamed_note(const RenamedFile& renamed) {
    return "名前変更: " + escape_invalid_utf8(renamed.removed.tree_path) + " → " +
           escape_invalid_utf8(renamed.added.tree_path) + " (" +
           std::to_string(renamed.percent) + "%)";
}

}  // namespace vantrel
