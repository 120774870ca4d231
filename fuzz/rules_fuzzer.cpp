// libFuzzer target for the comparison options' text code. Input: a rules byte,
// then two lines (valid UTF-8 is made of them) and a pattern, split at NULs.
// Checks: the changed characters under the rules lie inside their lines, in
// order, apart, on character boundaries, and none when the keys are equal;
// a line's key is stable (the key of a key is itself); blank-free matching
// covers both lists in order; wildcard matching ends, and "*" + name matches.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "text/blank_free_matching.h"
#include "text/glob_match.h"
#include "text/line_rules.h"
#include "text/utf8.h"

namespace {

using vantrel::ByteSpan;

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
    for (const vantrel::Opcode& op : vantrel::match_without_blank_lines(l, r, lb, rb)) {
        CHECK(op.i1 == i && op.j1 == j && op.i1 <= op.i2 && op.j1 <= op.j2);
        CHECK(op.i1 < op.i2 || op.j1 < op.j2);
        if (op.tag == vantrel::OpTag::kEqual) {
            for (size_t k = 0; k < op.i2 - op.i1; ++k) CHECK(l[op.i1 + k] == r[op.j1 + k]);
        }
        i = op.i2, j = op.j2;
    }
    CHECK(i == l.size() && j == r.size());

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
