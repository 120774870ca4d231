// libFuzzer target for the comparison options' text code. Input: a rules byte,
// then two lines (valid UTF-8 is made of them) and a pattern, split at NULs.
// Checks: the changed characters under the rules lie inside their lines, in
// order, apart, on character boundaries, and none when the keys are equal;
// a line's key is stable (the key of a key is itself); a case variant of a
// line (each character swapped for another of the same folding, which may
// be of another UTF-8 length) has the line's key under -i, and its changed
// characters against another line are the same characters as the line's;
// the matching with lines set aside covers both lists in order, and blank lines, taken out
// or put in, change no row that holds a line that is not blank and never
// stand in a row with one; lines that match an -I pattern, put in anywhere
// (the pattern's bytes say where), change no count of differing rows, and
// no differing row holds one; moved blocks (every line of each text, the keys
// under the rules, a line starting with '#' opening a new run) lie inside
// both lists, in order, apart, key for key within one run, and weigh
// enough; wildcard matching ends, and "*" + name matches.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "text/case_folding.h"
#include "text/glob_match.h"
#include "text/letters_digits.h"
#include "text/line_patterns.h"
#include "text/line_rules.h"
#include "text/moved_blocks.h"
#include "text/set_aside_matching.h"
#include "text/utf8.h"

namespace {

using vantrel::ByteSpan;
using vantrel::Opcode;

// The characters of each folding that more than one character has, by the
// folded one.
const std::map<char32_t, std::vector<char32_t>>& case_classes() {
    static const std::map<char32_t, std::vector<char32_t>> classes = [] {
        std::map<char32_t, std::vector<char32_t>> found;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            const char32_t folded = vantrel::fold_case(c);
            if (folded != c) found[folded].push_back(c);
        }
        for (auto& [folded, members] : found) members.push_back(folded);
        return found;
    }();
    return classes;
}

// `line` with each character that has other case forms swapped for one of
// them, chosen by `choice`.
std::string case_variant(std::string_view line, std::string_view choice) {
    std::string out;
    size_t n = 0;
    for (size_t at = 0; at < line.size();) {
        const char32_t c = vantrel::next_code_point(line, at);
        auto found = case_classes().find(vantrel::fold_case(c));
        if (found == case_classes().end()) {
            vantrel::append_utf8(c, &out);
            continue;
        }
        const unsigned pick =
            choice.empty() ? 0 : static_cast<unsigned char>(choice[n++ % choice.size()]);
        vantrel::append_utf8(found->second[pick % found->second.size()], &out);
    }
    return out;
}

// Byte spans of `line` as spans of character indexes.
std::vector<ByteSpan> char_spans(const std::vector<ByteSpan>& spans, std::string_view line) {
    std::vector<size_t> index_at(line.size() + 1, 0);
    size_t index = 0;
    for (size_t at = 0; at < line.size();) {
        index_at[at] = index++;
        vantrel::next_code_point(line, at);
    }
    index_at[line.size()] = index;
    std::vector<ByteSpan> out;
    for (const ByteSpan& span : spans) out.push_back({index_at[span.begin], index_at[span.end]});
    return out;
}

// One row per line pair of each block: the line index on each side (-1:
// none) and whether the block is equal.
struct Row {
    long left, right;
    bool equal;
    bool operator==(const Row&) const = default;
};

std::vector<Row> rows_of(const std::vector<Opcode>& ops) {
    std::vector<Row> rows;
    for (const Opcode& op : ops) {
        for (size_t k = 0; k < std::max(op.i2 - op.i1, op.j2 - op.j1); ++k) {
            rows.push_back({op.i1 + k < op.i2 ? static_cast<long>(op.i1 + k) : -1,
                            op.j1 + k < op.j2 ? static_cast<long>(op.j1 + k) : -1,
                            op.tag == vantrel::OpTag::kEqual});
        }
    }
    return rows;
}

// The rows that differ (not equal, and not all of their lines set aside);
// none of them holds a line set aside.
size_t differing_rows(const std::vector<std::string_view>& l,
                      const std::vector<std::string_view>& r, const std::vector<bool>& l_aside,
                      const std::vector<bool>& r_aside) {
    size_t count = 0;
    for (const Row& row : rows_of(vantrel::match_with_lines_set_aside(l, r, l_aside, r_aside))) {
        const bool left_aside = row.left < 0 || l_aside[row.left];
        const bool right_aside = row.right < 0 || r_aside[row.right];
        if (row.equal || (left_aside && right_aside)) continue;
        CHECK((row.left < 0 || !l_aside[row.left]) && (row.right < 0 || !r_aside[row.right]));
        ++count;
    }
    return count;
}

std::string valid_utf8(std::string_view bytes) {
    std::string out;
    for (size_t at = 0; at < bytes.size();) {
        size_t length = vantrel::utf8_sequence_length(bytes, at);
        if (length == 0) {
            out.push_back('?');
            ++at;
        } else {
            out.append(bytes.substr(at, length));
            at += length;
        }
    }
    return out;
}

void check_spans(const std::vector<ByteSpan>& spans, std::string_view line) {
    size_t end = 0;
    for (size_t k = 0; k < spans.size(); ++k) {
        CHECK(spans[k].begin < spans[k].end && spans[k].end <= line.size());
        CHECK(k == 0 || spans[k].begin > end);
        CHECK(vantrel::utf8_sequence_length(line, spans[k].begin) > 0);
        CHECK(spans[k].end == line.size() || vantrel::utf8_sequence_length(line, spans[k].end) > 0);
        end = spans[k].end;
    }
}

std::string key_of(std::string_view line, const vantrel::LineRules& rules) {
    std::string key;
    std::vector<ByteSpan> origin;
    vantrel::append_line_key(line, rules, &key, &origin);
    CHECK(origin.size() == key.size());
    return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    vantrel::LineRules rules;
    rules.space = static_cast<vantrel::SpaceRule>(data[0] % 3);
    rules.ignore_case = (data[0] & 4) != 0;
    rules.ignore_blank_lines = (data[0] & 8) != 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> parts;
    size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        size_t end = std::min(rest.find('\0', at), rest.size());
        parts.push_back(
            valid_utf8(rest.substr(std::min(at, rest.size()), end - std::min(at, rest.size()))));
        at = end + 1;
    }
    const std::string& left = parts[0];
    const std::string& right = parts[1];

    const std::string left_key = key_of(left, rules), right_key = key_of(right, rules);
    CHECK(key_of(left_key, rules) == left_key);
    std::optional<vantrel::ChangedChars> changed = vantrel::changed_chars_under(left, right, rules);
    if (left_key == right_key) CHECK(!changed);
    if (changed) {
        check_spans(changed->left, left);
        check_spans(changed->right, right);
    }
    if (rules.ignore_case) {
        const std::string variant = case_variant(left, right);
        CHECK(key_of(variant, rules) == left_key);
        CHECK(!vantrel::changed_chars_under(left, variant, rules));
        std::optional<vantrel::ChangedChars> of_variant =
            vantrel::changed_chars_under(variant, right, rules);
        CHECK(of_variant.has_value() == changed.has_value());
        if (changed) {
            check_spans(of_variant->left, variant);
            CHECK(char_spans(of_variant->left, variant) == char_spans(changed->left, left));
            CHECK(of_variant->right == changed->right);
        }
    }

    // Lines of both texts, split at '\n', matched without their blank lines.
    auto lines_of = [](const std::string& text) {
        std::vector<std::string_view> lines;
        size_t begin = 0;
        for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
            lines.push_back(std::string_view(text).substr(begin, end - begin));
        }
        lines.push_back(std::string_view(text).substr(begin));
        return lines;
    };
    std::vector<std::string_view> l = lines_of(left), r = lines_of(right);
    std::vector<bool> lb, rb;
    for (std::string_view line : l) lb.push_back(vantrel::is_blank_line(line, rules));
    for (std::string_view line : r) rb.push_back(vantrel::is_blank_line(line, rules));
    size_t i = 0, j = 0;
    for (const vantrel::Opcode& op : vantrel::match_with_lines_set_aside(l, r, lb, rb)) {
        CHECK(op.i1 == i && op.j1 == j && op.i1 <= op.i2 && op.j1 <= op.j2);
        CHECK(op.i1 < op.i2 || op.j1 < op.j2);
        if (op.tag == vantrel::OpTag::kEqual) {
            for (size_t k = 0; k < op.i2 - op.i1; ++k) CHECK(l[op.i1 + k] == r[op.j1 + k]);
        }
        i = op.i2, j = op.j2;
    }
    CHECK(i == l.size() && j == r.size());

    // The same lines without their blank ones: the rows that hold a line that
    // is not blank are the same rows, and every other row holds blank lines
    // only (so a row that differs holds no blank line).
    std::vector<std::string_view> l_kept, r_kept;
    std::vector<long> l_ordinal(l.size(), -1), r_ordinal(r.size(), -1);
    for (size_t k = 0; k < l.size(); ++k) {
        if (!lb[k]) l_ordinal[k] = static_cast<long>(l_kept.size()), l_kept.push_back(l[k]);
    }
    for (size_t k = 0; k < r.size(); ++k) {
        if (!rb[k]) r_ordinal[k] = static_cast<long>(r_kept.size()), r_kept.push_back(r[k]);
    }
    std::vector<Row> kept;
    for (const Row& row : rows_of(vantrel::match_with_lines_set_aside(l, r, lb, rb))) {
        const long left_at = row.left < 0 ? -1 : l_ordinal[row.left];
        const long right_at = row.right < 0 ? -1 : r_ordinal[row.right];
        if (left_at < 0 && right_at < 0) continue;
        CHECK((left_at < 0) == (row.left < 0) && (right_at < 0) == (row.right < 0));
        kept.push_back({left_at, right_at, row.equal});
    }
    const std::vector<bool> l_none(l_kept.size()), r_none(r_kept.size());
    CHECK(kept == rows_of(vantrel::match_with_lines_set_aside(l_kept, r_kept, l_none, r_none)));

    // Lines that match the -I pattern, put in where the third part's bytes say
    // (a byte's low bit the side, the rest the place): the differing rows
    // stay as many, under -I alone and with -B.
    static const std::shared_ptr<const vantrel::LinePatterns> generated =
        vantrel::LinePatterns::compile({"^# Generated "}, nullptr);
    vantrel::LineSearch search(*generated);
    auto aside = [&](const std::vector<std::string_view>& lines) {
        std::vector<bool> flags;
        for (std::string_view line : lines) {
            flags.push_back((rules.ignore_blank_lines && vantrel::is_blank_line(line, rules)) ||
                            search.any_found(line));
        }
        return flags;
    };
    std::vector<std::string> inserted;  // the texts the views below point into
    for (unsigned char b : parts[2].substr(0, 16))
        inserted.push_back("# Generated " + std::to_string(b));
    std::vector<std::string_view> l_more = l, r_more = r;
    for (size_t k = 0; k < inserted.size(); ++k) {
        const unsigned char b = static_cast<unsigned char>(parts[2][k]);
        std::vector<std::string_view>& side = (b & 1) ? r_more : l_more;
        side.insert(side.begin() + static_cast<long>((b >> 1) % (side.size() + 1)), inserted[k]);
    }
    CHECK(differing_rows(l, r, aside(l), aside(r)) ==
          differing_rows(l_more, r_more, aside(l_more), aside(r_more)));

    std::vector<std::string> l_keys, r_keys;
    for (std::string_view line : l) l_keys.push_back(key_of(line, rules));
    for (std::string_view line : r) r_keys.push_back(key_of(line, rules));
    vantrel::LineRules any_space;
    any_space.space = vantrel::SpaceRule::kIgnoreAll;
    auto move_lines = [&](const std::vector<std::string_view>& lines,
                          const std::vector<std::string>& keys) {
        std::vector<vantrel::MoveLine> out;
        uint32_t run = 0;
        for (size_t k = 0; k < lines.size(); ++k) {
            if (lines[k].starts_with("#")) ++run;
            out.push_back({keys[k], run,
                           vantrel::is_blank_line(lines[k], any_space),
                           static_cast<uint32_t>(vantrel::count_letters_digits(lines[k]))});
        }
        return out;
    };
    const auto removed = move_lines(l, l_keys), added = move_lines(r, r_keys);
    std::vector<bool> r_taken(added.size());
    size_t left_end = 0;
    for (const vantrel::MovedBlock& block : vantrel::find_moved_blocks(removed, added)) {
        CHECK(block.left >= left_end && block.count > 0);
        CHECK(block.left + block.count <= removed.size() &&
              block.right + block.count <= added.size());
        size_t nonblank = 0, letters = 0;
        for (size_t t = 0; t < block.count; ++t) {
            const vantrel::MoveLine &a = removed[block.left + t], &b = added[block.right + t];
            CHECK(a.key == b.key && a.run == removed[block.left].run &&
                  b.run == added[block.right].run);
            CHECK(!r_taken[block.right + t]);
            r_taken[block.right + t] = true;
            nonblank += a.blank ? 0 : 1;
            letters += a.letters_digits;
        }
        CHECK(nonblank >= vantrel::kMinMovedLines && letters >= vantrel::kMinMovedLettersDigits);
        left_end = block.left + block.count;
    }

    const std::string& pattern = parts[2];
    vantrel::glob_matches(pattern, left, rules.ignore_case);
    CHECK(vantrel::glob_matches("*", left));
    std::string escaped;
    for (char c : left) {
        if (c == '*' || c == '?' || c == '[' || c == '\\') escaped.push_back('\\');
        escaped.push_back(c);
    }
    CHECK(vantrel::glob_matches(escaped, left));
    return 0;
}
