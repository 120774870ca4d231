// The detail sheet: two text files side by side, line by line, with every
// differing line marked "x" and coloured.
#ifndef VANTREL_REPORT_DETAIL_SHEET_H_
#define VANTREL_REPORT_DETAIL_SHEET_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/sequence_matcher.h"
#include "report/text_storage.h"
#include "report/workbook.h"

namespace vantrel {

// A text file read whole, decoded and split; the lines point into `*text`,
// which stays put when the value is moved.
struct TextLines {
    std::unique_ptr<const std::string> text;
    std::vector<std::string_view> lines;
    TextStorage storage;
};

// Reads `path` and decodes it with the first of utf-8, shift_jis, cp932 and
// euc-jp that accepts all of it, logging each rejection. Nothing when the file
// cannot be read or no decoder accepts it.
std::optional<TextLines> read_text_lines(const std::string& path);

// Two files read and matched, ready to be laid out.
struct TextComparison {
    TextLines left;
    TextLines right;
    std::vector<Opcode> opcodes;
};

// Reads both files (left first) and matches their lines; nothing when either
// cannot be read or decoded.
std::optional<TextComparison> compare_text_files(const std::string& fname1,
                                                 const std::string& fname2);

// What a filled detail sheet tells its summary row.
struct DetailSheetOutcome {
    uint32_t last_row;  // the last comparison row; 2 when there is none
    // What the rows do not show (storage differences, a cut sheet), for the
    // summary row and the log; empty when nothing.
    std::string note;
};

// Fills the new, empty, streamed sheet `tws` from a comparison of `fname1`
// (left) and `fname2` (right).
DetailSheetOutcome cr_ws(Sheet& tws, std::string_view fname1, std::string_view fname2,
                         const TextComparison& comparison);

}  // namespace vantrel

#endif  // VANTREL_REPORT_DETAIL_SHEET_H_
