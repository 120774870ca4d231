// One level of a folder walk: a pair of folders (or of trees) listed, and
// every entry found on either side given its kind, in name order.
#ifndef VANTREL_REPORT_FOLDER_LEVEL_H_
#define VANTREL_REPORT_FOLDER_LEVEL_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/file_digest.h"
#include "compare/folder_compare.h"
#include "compare/text_pair.h"
#include "platform/error.h"

namespace vantrel {

// What a name found on either side becomes. Two differing text files are
// compared line by line; two files that differ but are not both text, two
// entries of different kinds and pairs that cannot be read are not compared.
// A pair known to differ that no one reviews line by line and that is no
// failure (a submodule at another commit) is kChangedUnread.
enum class EntryKind {
    kLeftOnly,
    kRightOnly,
    kDifferingText,
    kSame,
    kNotCompared,
    kFolder,
    kChangedUnread
};

// How a level source takes what is found on one side only: as names (a row
// each), with its folders walked (their entries as names), or shown (files
// to compare with nothing, folders walked).
enum class OneSided { kNamed, kWalked, kShown };

struct LevelEntry {
    std::string name;
    EntryKind kind;
    FileDigests digests;  // of the common files read to their end
    // Why an entry kNotCompared was not compared (plain_verdict.h), decided
    // with its kind; for the other kinds, what the row notes besides (a
    // file whose mode alone changed, a submodule's commits).
    std::string note = {};
    // Of an entry found on one side only that the report shows (with
    // ComparisonOptions::new_files): the side it is not on. Its kind then is
    // kDifferingText (a file to compare with an empty one), kNotCompared (a
    // file that cannot be: `note` says why) or kFolder (a folder walked).
    MissingSide missing = MissingSide::kNeither;
};

struct FolderLevel {
    std::string left, right;
    // Nothing when either folder could not be listed (`error` says why).
    std::optional<FolderListing> listing;
    Error error;
    // Links led to this pair of folders before: it is not entered again.
    bool revisited = false;
    // Every entry with its kind, in name order.
    std::vector<LevelEntry> entries;
};

// The order of a level's entries: code point order, a name before the
// longer names it begins. For valid UTF-8 this is plain byte order.
bool name_less(std::string_view a, std::string_view b);

}  // namespace vantrel

#endif  // VANTREL_REPORT_FOLDER_LEVEL_H_
