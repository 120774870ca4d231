// Reading, decoding, splitting and matching a pair of text files.
#include "compare/text_pair.h"

#include <algorithm>
#include <functional>

#include "base/dlog.h"
#include "compare/chosen_encodings.h"
#include "text/line_patterns.h"
#include "text/line_split.h"
#include "text/set_aside_matching.h"
#include "text/text_decoding.h"
#include "text/utf8.h"

namespace vantrel {
namespace {

// The keys of `lines` under `rules`, all in `storage`.
std::vector<std::string_view> line_keys(const std::vector<std::string_view>& lines,
                                        const LineRules& rules, std::string* storage) {
    // Only offsets are noted while the storage grows, since an append may move its buffer and
    // leave earlier views dangling. The views are cut once all keys are in: keys "ab", "" and "c"
    // give ends 2, 2, 3 and the ranges [0,2), [2,2), [2,3).
    std::vector<size_t> ends;
    ends.reserve(lines.size());
    for (std::string_view line : lines) {
        append_line_key(line, rules, storage);
        ends.push_back(storage->size());
    }
    std::vector<std::string_view> keys;
    keys.reserve(lines.size());
    // Starting at 0 takes it that the storage came in empty; text already there would become part
    // of the first key. The views stay good only while the caller keeps the storage alive and
    // unchanged.
    size_t begin = 0;
    for (size_t end : ends) {
        keys.push_back(std::string_view(*storage).substr(begin, end - begin));
        begin = end;
    }
    return keys;
}

// Which of `lines` (of the file at `path`) the rules set aside: blank under
// ignore_blank_lines, or holding an ignored lines' pattern. A pattern that
// gives up on a line fails the comparison, naming the file and the line.
std::vector<bool> set_aside(const std::vector<std::string_view>& lines, const LineRules& rules,
                            const std::string& path) {
    // One flag per line, at the line's own index, which is_difference_row() relies on when it
    // looks up a row's lines.
    std::vector<bool> flags;
    flags.reserve(lines.size());
    std::optional<LineSearch> search;
    if (rules.ignored_lines) search.emplace(*rules.ignored_lines);
    for (std::string_view line : lines) {
        bool aside = rules.ignore_blank_lines && is_blank_line(line, rules);
        try {
            // A line already aside as blank skips the patterns, so none can give up on it.
            if (!aside && search) aside = search->any_found(line);
        } catch (const LinePatternFailure& failure) {
            throw std::runtime_error(std::string(failure.what()) + " on line " +
                                     std::to_string(flags.size() + 1) + " of " +
                                     escape_invalid_utf8(path));
        }
        flags.push_back(aside);
    }
    return flags;
}

}  // namespace

std::optional<TextLines> read_text_lines(const std::string& path, FileRead* read,
                                         const std::vector<Encoding>& chosen) {
    Error error;
    std::optional<std::string> bytes = read_whole_file(path, read, &error);
    if (!bytes) {
        dlog("e, " + error.text + ": " + path);
        return std::nullopt;
    }
    return decode_text_lines(std::move(*bytes), chosen);
}

std::optional<TextLines> decode_text_lines(std::string bytes, const std::vector<Encoding>& chosen) {
    for (Encoding encoding : encodings_to_try(bytes, chosen)) {
        std::optional<std::string> text = decode_file(encoding, bytes);
        if (!text) {
            dlog("e, Failed to open with encoding: " + std::string(encoding_name(encoding)));
            continue;
        }
        TextLines result;
        // The raw bytes are dropped before the split, so that they need not be held beside the
        // decoded text. Nothing reads them again, as this pass of the loop returns.
        bytes = std::string();
        // The text gets its final place on the heap before it is split. Views into a plain string
        // member could dangle after a move, since a short string keeps its characters inside the
        // object.
        result.text = std::make_unique<const std::string>(std::move(*text));
        result.lines = split_lines(*result.text);
        result.storage = storage_of(encoding, *result.text);
        return result;
    }
    dlog(chosen.empty() ? "e, Could not open the file with any of the common encodings."
                        : "e, Could not open the file with any of the chosen encodings.");
    return std::nullopt;
}

bool is_text_head(std::string_view head) {
    return head.find('\0') == std::string_view::npos || utf16_by_mark(head).has_value();
}

std::vector<Encoding> encodings_to_try(std::string_view bytes,
                                       const std::vector<Encoding>& chosen) {
    std::vector<Encoding> encodings = encodings_in_order(chosen);
    const std::optional<Encoding> utf16 = utf16_by_mark(bytes);
    if (!utf16) return encodings;
    // A NUL byte in the head makes the file text only through its mark.
    const bool nul_in_head = bytes.substr(0, kTextTestSize).find('\0') != std::string_view::npos;
    // With the mark's encoding alone in the list, a failed decoding rejects the file. In a file
    // marked FF FE, a first NUL at offset 511 leads here; one at offset 513 is past the head, and
    // the other encodings stay in the list.
    if (nul_in_head) return {*utf16};
    encodings.insert(encodings.begin(), *utf16);
    return encodings;
}

std::optional<TextComparison> compare_text_files(const std::string& left_path,
                                                 const std::string& right_path,
                                                 const LineRules& rules, FileDigests* digests,
                                                 const std::vector<Encoding>& chosen) {
    FileRead left_read, right_read;
    // The right file is read even when the left one failed, and the digests are handed over before
    // either result is checked, so a file that no decoder accepts still passes on what its read
    // found.
    std::optional<TextLines> left = read_text_lines(left_path, &left_read, chosen);
    std::optional<TextLines> right = read_text_lines(right_path, &right_read, chosen);
    if (digests != nullptr) {
        digests->keep_left(left_read);
        digests->keep_right(right_read);
    }
    if (!left || !right) return std::nullopt;
    return compare_text_lines(std::move(*left), std::move(*right), rules, left_path, right_path);
}

TextComparison compare_text_lines(TextLines left, TextLines right, const LineRules& rules,
                                  const std::string& left_name, const std::string& right_name) {
    TextComparison comparison{std::move(left), std::move(right), {}, rules, {}, {}};
    // These refer to the lists inside the comparison, as the parameters have been moved from. The
    // views in them still hold, because each text stays at its heap address.
    const std::vector<std::string_view>& left_lines = comparison.left.lines;
    const std::vector<std::string_view>& right_lines = comparison.right.lines;
    if (rules == LineRules{}) {
        comparison.opcodes = match_lines(left_lines, right_lines);
        return comparison;
    }
    // The keys serve the matching alone and end with this call; the comparison keeps the lines as
    // read. Each line has one key at the same index, so opcodes found on keys apply to the lines
    // too.
    std::string left_storage, right_storage;
    std::vector<std::string_view> left_keys, right_keys;
    if (!rules.keys_are_lines()) {
        left_keys = line_keys(left_lines, rules, &left_storage);
        right_keys = line_keys(right_lines, rules, &right_storage);
    }
    const auto& lk = rules.keys_are_lines() ? left_lines : left_keys;
    const auto& rk = rules.keys_are_lines() ? right_lines : right_keys;
    if (!rules.sets_lines_aside()) {
        comparison.opcodes = match_lines(lk, rk);
        return comparison;
    }
    // The flags come from the lines as read, not from their keys. The left side goes first, so its
    // failure is the one reported when a pattern would give up on both.
    comparison.left_aside = set_aside(left_lines, rules, left_name);
    comparison.right_aside = set_aside(right_lines, rules, right_name);
    // With no line set aside the two matchings agree; the plain one spares
    // the copies of the lines kept (a pattern that no line holds, say).
    auto none = [](const std::vector<bool>& flags) {
        return std::find(flags.begin(), flags.end(), true) == flags.end();
    };
    // The flags stay in the comparison even when all are false: is_difference_row() goes by the
    // rules, not by the opcodes, in deciding to index them.
    if (none(comparison.left_aside) && none(comparison.right_aside)) {
        comparison.opcodes = match_lines(lk, rk);
        return comparison;
    }
    comparison.opcodes =
        match_with_lines_set_aside(lk, rk, comparison.left_aside, comparison.right_aside);
    return comparison;
}

std::vector<uint64_t> counted_line_hashes(const TextLines& text, const LineRules& rules,
                                          const std::string& name) {
    std::string storage;
    std::vector<std::string_view> keys;
    if (!rules.keys_are_lines()) keys = line_keys(text.lines, rules, &storage);
    const std::vector<std::string_view>& counted = rules.keys_are_lines() ? text.lines : keys;
    std::vector<bool> aside;
    if (rules.sets_lines_aside()) aside = set_aside(text.lines, rules, name);
    std::vector<uint64_t> hashes;
    hashes.reserve(counted.size());
    for (size_t i = 0; i < counted.size(); ++i) {
        // An empty flag list means that the rules set nothing aside, and must not be indexed.
        if (!aside.empty() && aside[i]) continue;
        // Equal keys give equal hashes, but two different keys could collide and count as one
        // line. std::hash promises the same value only within one run of the program, so these are
        // not for storing.
        hashes.push_back(std::hash<std::string_view>{}(counted[i]));
    }
    // Repeated lines keep their repeated hashes, which the share needs: "aab" and "abb" have one a
    // and one b in common, 2 of 3 lines, so 66 percent.
    std::sort(hashes.begin(), hashes.end());
    return hashes;
}

std::optional<TextComparison> compare_with_nothing(std::string bytes, MissingSide missing,
                                                   const LineRules& rules, const std::string& name,
                                                   const std::vector<Encoding>& chosen) {
    // The head is tested before the bytes are moved into the decoder.
    if (!is_text_head(std::string_view(bytes).substr(0, kTextTestSize))) return std::nullopt;
    std::optional<TextLines> present = decode_text_lines(std::move(bytes), chosen);
    if (!present) return std::nullopt;
    // The empty side is decoded with the default encodings, whatever was chosen for the other
    // file. The dereference needs one of them to accept empty input.
    TextLines nothing = *decode_text_lines(std::string());
    if (missing == MissingSide::kLeft) {
        return compare_text_lines(std::move(nothing), std::move(*present), rules, "", name);
    }
    return compare_text_lines(std::move(*present), std::move(nothing), rules, name, "");
}

bool is_difference_row(const TextComparison& comparison, const Opcode& op, size_t k) {
    if (op.tag == OpTag::kEqual) return false;
    // This return also guards the lookups below, as the flag lists are empty under such rules.
    if (!comparison.rules.sets_lines_aside()) return true;
    const bool has_left = op.i1 + k < op.i2, has_right = op.j1 + k < op.j2;
    // The presence test must come before the lookup, as the index may lie past the last flag. One
    // line not set aside is enough: a blank line facing "x" is a difference.
    if (has_left && !comparison.left_aside[op.i1 + k]) return true;
    return has_right && !comparison.right_aside[op.j1 + k];
}

}  // namespace vantrel
