// A pair of text files as the report compares them: the text test on a
// file's first bytes, each file read whole, decoded by the first encoding
// (of those chosen) that accepts all of it, split into lines, and the two
// line lists matched under the line rules.
#ifndef VANTREL_COMPARE_TEXT_PAIR_H_
#define VANTREL_COMPARE_TEXT_PAIR_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/file_digest.h"
#include "compare/text_storage.h"
#include "text/line_rules.h"
#include "text/sequence_matcher.h"

namespace vantrel {

// A text file read whole, decoded and split; the lines point into `*text`,
// which stays put when the value is moved.
struct TextLines {
    std::unique_ptr<const std::string> text;
    std::vector<std::string_view> lines;
    TextStorage storage;
};

// How many of a file's first bytes the text test reads.
inline constexpr size_t kTextTestSize = 512;

// The text test on a file's first kTextTestSize bytes, `head`: text when they
// hold no NUL byte, or when a UTF-16 byte-order mark opens them.
bool is_text_head(std::string_view head);

// The encodings read_text_lines tries on a file's `bytes`, in order: the
// UTF-16 whose byte-order mark opens the file, if one does, then the
// `chosen` ones (ComparisonOptions::encodings; empty for utf-8, shift_jis,
// cp932 and euc-jp). The mark names the encoding: cp932 would read FF FE and
// FE FF too (as U+F8F3 U+F8F2 and U+F8F2 U+F8F3), and with them many a
// UTF-16 file, as mojibake. A marked file that is not UTF-16 (an odd byte
// count, a lone surrogate) goes to the others as any other file, unless a
// NUL byte stands among its first kTextTestSize bytes: only its mark makes
// such a file text, so it is UTF-16 or nothing.
std::vector<Encoding> encodings_to_try(std::string_view bytes,
                                       const std::vector<Encoding>& chosen = {});

// Reads `path` and decodes it with the first of encodings_to_try() that
// accepts all of it (decode_file: a UTF-16 byte-order mark is no part of the
// text), logging each rejection. Nothing when the file cannot be read or no
// decoder accepts it. The digest of the bytes read and the facts of the one
// open file they came from go to `read` when given, whether a decoder
// accepts them or not (read_whole_file).
std::optional<TextLines> read_text_lines(const std::string& path, FileRead* read = nullptr,
                                         const std::vector<Encoding>& chosen = {});

// `bytes` (a file's whole content) decoded as read_text_lines() decodes a
// file, logging each rejection; nothing when no decoder accepts them.
std::optional<TextLines> decode_text_lines(std::string bytes,
                                           const std::vector<Encoding>& chosen = {});

// Two files read and matched, ready to be laid out.
struct TextComparison {
    TextLines left;
    TextLines right;
    // Equal blocks hold lines equal under `rules` (with exact rules, equal
    // bytes); both sides' lines stand as they are in the files.
    std::vector<Opcode> opcodes;
    LineRules rules;
    // Which lines of each side the rules set aside (rules.sets_lines_aside():
    // blank lines under -B, lines that match an -I pattern); empty otherwise.
    std::vector<bool> left_aside, right_aside;
};

// Reads both files (left first) and matches their lines, each compared by
// its key under `rules` (text/line_rules.h); the lines that the rules set
// aside (blank lines under -B, lines in which an -I pattern is found, as read)
// take no part in the match (text/set_aside_matching.h). Nothing when either
// cannot be read or decoded; throws std::runtime_error, naming the pattern,
// the line and the file, when a pattern gives up on a line (its limits,
// text/line_patterns.h), so that the report fails. The digests of the files
// read, with the facts of those reads, go to `digests` when given. `chosen`
// are the encodings tried, as encodings_to_try() takes them.
std::optional<TextComparison> compare_text_files(const std::string& left_path,
                                                 const std::string& right_path,
                                                 const LineRules& rules = {},
                                                 FileDigests* digests = nullptr,
                                                 const std::vector<Encoding>& chosen = {});

// Two texts read already, matched as compare_text_files() matches them;
// `left_name` and `right_name` name the files in what a pattern that gives
// up throws.
TextComparison compare_text_lines(TextLines left, TextLines right, const LineRules& rules,
                                  const std::string& left_name, const std::string& right_name);

// The hashes of the keys under `rules` of the lines of `text` that take
// part in a match (lines the rules set aside left out), in ascending order:
// what the share of lines two texts have in common is counted on. `name`
// names the file in what a pattern that gives up throws.
std::vector<uint64_t> counted_line_hashes(const TextLines& text, const LineRules& rules,
                                          const std::string& name);

// Which file of a pair is not there: an entry found on one side only.
enum class MissingSide { kNeither, kLeft, kRight };

// A file found on one side only, `bytes` read whole, against an empty file:
// every line on its own side (the left when `missing` is kRight), matched
// under `rules` as compare_text_lines() matches (lines set aside stay no
// difference). Nothing when the file is not text (is_text_head) or no
// decoder accepts it. `name` names the file in what a pattern that gives up
// throws; `chosen` are the encodings tried, as encodings_to_try() takes them.
std::optional<TextComparison> compare_with_nothing(std::string bytes, MissingSide missing,
                                                   const LineRules& rules, const std::string& name,
                                                   const std::vector<Encoding>& chosen = {});

// Whether row `k` of block `op` is a difference: a row of a block that is not
// equal, unless every line in the row is set aside (a blank or ignored line
// facing nothing or another such line).
bool is_difference_row(const TextComparison& comparison, const Opcode& op, size_t k);

}  // namespace vantrel

#endif  // VANTREL_COMPARE_TEXT_PAIR_H_
