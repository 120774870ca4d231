// Character matching of two lines: the common beginning and end are taken off
// first, in one pass each, so that only the part in between, where the lines
// differ, goes through the gestalt matcher; its size is capped, and with it
// the cost per line pair.
#include "text/changed_chars.h"

#include <algorithm>

#include "text/sequence_matcher.h"
#include "text/utf8.h"

namespace vantrel {
namespace {

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

size_t count_chars(std::string_view text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char b) { return !is_continuation(b); }));
}

// The code points of valid UTF-8 `text` and, one longer, the byte offset where
// each starts (the last is text.size()); false when there are more than
// `most` of them.
bool decode(std::string_view text, size_t most, std::vector<int>* points,
            std::vector<size_t>* starts) {
    for (size_t i = 0; i < text.size();) {
        if (points->size() == most) return false;
        starts->push_back(i);
        points->push_back(static_cast<int>(next_code_point(text, i)));
    }
    starts->push_back(text.size());
    return true;
}

void add_span(std::vector<ByteSpan>* spans, size_t begin, size_t end) {
    if (begin == end) return;
    if (!spans->empty() && spans->back().end == begin) {
        spans->back().end = end;
    } else {
        spans->push_back({begin, end});
    }
}

}  // namespace

std::optional<ChangedChars> changed_chars(std::string_view left, std::string_view right) {
    if (left == right || !is_valid_utf8(left) || !is_valid_utf8(right)) return std::nullopt;
    const size_t shorter = std::min(left.size(), right.size());
    // The common beginning and end, ending and starting between characters
    // (the bytes before a cut are equal, so one side tells where it falls).
    size_t head = 0;
    while (head < shorter && left[head] == right[head]) ++head;
    while (head > 0 && head < shorter && is_continuation(left[head])) --head;
    size_t tail = 0;
    while (tail < shorter - head &&
           left[left.size() - 1 - tail] == right[right.size() - 1 - tail]) {
        ++tail;
    }
    while (tail > 0 && is_continuation(left[left.size() - tail])) --tail;

    std::string_view left_middle = left.substr(head, left.size() - head - tail);
    std::string_view right_middle = right.substr(head, right.size() - head - tail);
    std::vector<int> left_points, right_points;
    std::vector<size_t> left_starts, right_starts;
    if (!decode(left_middle, kMaxMatchedChars, &left_points, &left_starts) ||
        !decode(right_middle, kMaxMatchedChars, &right_points, &right_starts)) {
        return std::nullopt;
    }

    ChangedChars changed;
    size_t matched =
        count_chars(left.substr(0, head)) + count_chars(left.substr(left.size() - tail));
    if (left_points.empty() || right_points.empty()) {
        add_span(&changed.left, head, head + left_middle.size());
        add_span(&changed.right, head, head + right_middle.size());
    } else {
        for (const Opcode& op : match_ids(left_points, right_points)) {
            if (op.tag == OpTag::kEqual) {
                matched += op.i2 - op.i1;
                continue;
            }
            add_span(&changed.left, head + left_starts[op.i1], head + left_starts[op.i2]);
            add_span(&changed.right, head + right_starts[op.j1], head + right_starts[op.j2]);
        }
    }
    // Lines that share less than half of their characters are told apart by
    // the whole cell better than by scattered marks.
    size_t total = count_chars(left) + count_chars(right);
    if (4 * matched < total) return std::nullopt;
    return changed;
}

}  // namespace vantrel
