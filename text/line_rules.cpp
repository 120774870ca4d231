// Line keys: each line rewritten so that lines equal under the rules have
// equal keys, and the changed characters of two lines found on their keys.
#include "text/line_rules.h"

#include "text/case_folding.h"
#include "text/utf8.h"

namespace vantrel {

// Turns lines into keys that can be compared byte for byte, and carries differences found on keys
// back to the lines. append_line_key drops or shortens white space and folds case, and can record
// for each key byte which bytes of the line it came from. changed_chars_under matches two keys and
// uses that record to give its spans in bytes of the original lines.
bool is_white_space(char32_t c) {
    return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Appends without clearing, so `origin` lines up with the key's bytes only if both start empty.
void append_line_key(std::string_view line, const LineRules& rules, std::string* key,
                     std::vector<ByteSpan>* origin) {
    size_t at = 0;
    size_t space_begin = 0;
    bool in_space = false;
    while (at < line.size()) {
        const size_t begin = at;
        char32_t c = next_code_point(line, at);
        if (rules.space != SpaceRule::kExact && is_white_space(c)) {
            // A run of white space is only noted here and written when a later character follows,
            // which is how a run at the end vanishes.
            if (!in_space) space_begin = begin;
            in_space = true;
            continue;
        }
        // The run becomes one blank that stands for all of it: "a \t b" gives the key "a b", and
        // the blank's origin is bytes 1 to 4.
        if (in_space && rules.space == SpaceRule::kIgnoreChange) {
            key->push_back(' ');
            if (origin != nullptr) origin->push_back({space_begin, begin});
        }
        in_space = false;
        const size_t before = key->size();
        if (rules.ignore_case) c = fold_case(c);
        if (c >= 0xDC80 && c <= 0xDCFF) {
            key->append(line.substr(begin, at - begin));  // a byte that is not UTF-8 stays as is
        } else {
            append_utf8(c, key);
        }
        // Each key byte gets the whole source character as its origin, even if folding changed the
        // length: KELVIN SIGN is one key byte "k" with a three-byte origin.
        if (origin != nullptr) origin->resize(origin->size() + key->size() - before, {begin, at});
    }
    // White space at the end of a line is not compared under either rule.
}

bool LineRules::operator==(const LineRules& other) const {
    const std::vector<std::string> none;
    // No pattern set counts the same as an empty one, and sets are compared by their texts, so
    // separately compiled equal lists are equal.
    const auto& texts = ignored_lines ? ignored_lines->texts() : none;
    const auto& other_texts = other.ignored_lines ? other.ignored_lines->texts() : none;
    return space == other.space && ignore_case == other.ignore_case &&
           ignore_blank_lines == other.ignore_blank_lines && texts == other_texts;
}

bool is_blank_line(std::string_view line, const LineRules& rules) {
    if (line.empty()) return true;
    // Under the exact rule a line of blanks is content; only the empty line is blank.
    if (rules.space == SpaceRule::kExact) return false;
    for (size_t at = 0; at < line.size();) {
        if (!is_white_space(next_code_point(line, at))) return false;
    }
    return true;
}

std::optional<ChangedChars> changed_chars_under(std::string_view left, std::string_view right,
                                                const LineRules& rules) {
    // The spans are already in bytes of the lines here, so no origins are needed.
    if (rules.keys_are_lines()) return changed_chars(left, right);
    std::string left_key, right_key;
    std::vector<ByteSpan> left_origin, right_origin;
    append_line_key(left, rules, &left_key, &left_origin);
    append_line_key(right, rules, &right_key, &right_origin);
    std::optional<ChangedChars> on_keys = changed_chars(left_key, right_key);
    if (!on_keys) return std::nullopt;
    auto map_back = [](const std::vector<ByteSpan>& spans, const std::vector<ByteSpan>& origin) {
        std::vector<ByteSpan> mapped;
        for (const ByteSpan& span : spans) {
            // `end` is exclusive and may equal the size of `origin`, so the last byte is looked up
            // at end - 1; this relies on spans not being empty. White space dropped between two
            // characters of a span is covered too: key "ab" from "a  b" maps to bytes 0 to 4.
            mapped.push_back({origin[span.begin].begin, origin[span.end - 1].end});
        }
        return mapped;
    };
    return ChangedChars{map_back(on_keys->left, left_origin),
                        map_back(on_keys->right, right_origin)};
}

}  // namespace vantrel
