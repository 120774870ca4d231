// How a compared text file is stored beyond its lines (encoding, byte-order
// mark, line breaks), and the words that tell a reviewer where two files
// differ in ways their lines do not show.
#ifndef VANTREL_COMPARE_TEXT_STORAGE_H_
#define VANTREL_COMPARE_TEXT_STORAGE_H_

#include <string>
#include <string_view>

#include "text/line_split.h"
#include "text/text_decoding.h"

namespace vantrel {

struct TextStorage {
    Encoding encoding = Encoding::kUtf8;
    bool bom = false;  // a byte-order mark opens the file
    LineBreaks breaks;
    bool empty = true;  // no bytes at all
    bool operator==(const TextStorage&) const = default;
};

// The storage of `text`, decoded from a file with `encoding`. A UTF-16 file
// is read only when its byte-order mark opens it, and the mark is not in
// `text`; a UTF-8 mark is, as U+FEFF.
TextStorage storage_of(Encoding encoding, std::string_view text);

// One side's storage as its detail sheet shows it, e.g.
// "UTF-8, BOM なし, 改行 CRLF, 最終行の改行なし" or "UTF-16LE, BOM あり, 改行 CRLF".
std::string describe_storage(const TextStorage& storage);

// What differs between the two sides' storage, e.g.
// "行に表れない違い：改行コード (L: LF, R: CRLF)"; empty when nothing does.
// `only_break_order` says that the lines and the storage are alike but the
// texts are not: the same kinds of line breaks stand after different lines.
std::string storage_differences(const TextStorage& left, const TextStorage& right,
                                bool only_break_order);

}  // namespace vantrel

#endif  // VANTREL_COMPARE_TEXT_STORAGE_H_
