// The search for renamed files before a folder walk: every file found on
// one side only read once, and the removed ones paired with the added ones
// by their contents (compare/rename_pairs.h), so that the walk writes a
// pair where its added file stands and passes over its removed one.
#ifndef VANTREL_REPORT_RENAME_SEARCH_H_
#define VANTREL_REPORT_RENAME_SEARCH_H_

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "report/level_source.h"
#include "text/line_rules.h"
#include "text/text_decoding.h"

namespace vantrel {

struct RenamedFile {
    OneSidedFile removed, added;
    unsigned percent;  // of lines in common; 100 for identical contents
};

struct FoundRenames {
    // By the walk's path of the added file.
    std::map<std::string, RenamedFile, std::less<>> by_added;
    // The walk's paths of the removed files paired.
    std::set<std::string, std::less<>> removed;
    // More files on one side only than the limit: only identical ones were
    // paired. How many there were on each side.
    bool likeness_skipped = false;
    size_t left_files = 0, right_files = 0;
};

// Reads the files that `levels` finds on one side only and pairs them: a
// share of lines in common (under `rules`, the text decoded with the
// `encodings` chosen, as encodings_to_try() takes them) of at least
// `threshold` percent.
FoundRenames find_renames(LevelSource& levels, const LineRules& rules, unsigned threshold,
                          const std::vector<Encoding>& encodings);

// "名前変更: old/path → new/path (87%)": the note of a renamed pair.
std::string renamed_note(const RenamedFile& renamed);

}  // namespace vantrel

#endif  // VANTREL_REPORT_RENAME_SEARCH_H_
