// Splits UTF-8 text into lines at the same boundaries as Python's str.splitlines().
#include "text/line_split.h"

#include <cstdint>
#include <cstring>

namespace vantrel {
namespace {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

// Non-zero when some byte of `word` may start a boundary: a byte below 0x1F
// (LF, VT, FF, CR, FS, GS, RS, plus harmless others such as TAB) or the lead
// bytes of NEL (C2 85) and U+2028/U+2029 (E2 80 A8/A9). False positives are
// fine; the caller checks each byte of a flagged word.
inline uint64_t may_hold_boundary(uint64_t word) {
    uint64_t below = (word - kOnes * 0x1F) & ~word;
    uint64_t c2 = word ^ (kOnes * 0xC2);
    uint64_t e2 = word ^ (kOnes * 0xE2);
    return (below | ((c2 - kOnes) & ~c2) | ((e2 - kOnes) & ~e2)) & kHighs;
}

// Length of the boundary starting at text[pos], or 0 when there is none.
inline size_t boundary_length(const unsigned char* text, size_t pos, size_t size) {
    switch (text[pos]) {
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x1C:
        case 0x1D:
        case 0x1E:
            return 1;
        case 0x0D:
            return pos + 1 < size && text[pos + 1] == 0x0A ? 2 : 1;
        case 0xC2:
            return pos + 1 < size && text[pos + 1] == 0x85 ? 2 : 0;
        case 0xE2:
            return pos + 2 < size && text[pos + 1] == 0x80 &&
                           (text[pos + 2] == 0xA8 || text[pos + 2] == 0xA9)
                       ? 3
                       : 0;
        default:
            return 0;
    }
}

// Calls on_line(start, end) for each line, in order; the line's boundary, if
// any, starts at `end`.
template <class OnLine>
void for_each_line(std::string_view text, OnLine on_line) {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t start = 0;
    size_t pos = 0;
    while (pos < size) {
        if (pos + 8 <= size) {
            uint64_t word;
            std::memcpy(&word, data + pos, 8);
            if (!may_hold_boundary(word)) {
                pos += 8;
                continue;
            }
        }
        const size_t end = pos + 8 < size ? pos + 8 : size;
        for (; pos < end; ++pos) {
            if (size_t length = boundary_length(data, pos, size)) {
                on_line(start, pos);
                pos += length;
                start = pos;
                break;
            }
        }
    }
    if (start < size) on_line(start, size);
}

// Which of kOtherBreakNames the boundary at text[pos] is; -1 for LF, CR LF, CR.
int other_break_index(const unsigned char* text, size_t pos) {
    switch (text[pos]) {
        case 0x0B:
            return 0;
        case 0x0C:
            return 1;
        case 0x1C:
            return 2;
        case 0x1D:
            return 3;
        case 0x1E:
            return 4;
        case 0xC2:
            return 5;
        case 0xE2:
            return text[pos + 2] == 0xA8 ? 6 : 7;
        default:
            return -1;
    }
}

}  // namespace

// Hand-written rather than a regex or std::getline: those know LF only, and a
// byte-wise scan is several times slower than skipping 8 bytes at a time.
// Lines are counted first so that the vector is allocated once: growing it
// costs more than a second scan.
std::vector<std::string_view> split_lines(std::string_view text) {
    size_t count = 0;
    for_each_line(text, [&](size_t, size_t) { ++count; });
    std::vector<std::string_view> lines;
    lines.reserve(count);
    for_each_line(text, [&](size_t start, size_t end) {
        lines.emplace_back(text.data() + start, end - start);
    });
    return lines;
}

LineBreaks find_line_breaks(std::string_view text) {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    LineBreaks breaks;
    size_t last_end = 0;
    for_each_line(text, [&](size_t, size_t end) {
        last_end = end;
        if (end == text.size()) return;  // a last line without a boundary
        switch (data[end]) {
            case 0x0A:
                breaks.lf = true;
                break;
            case 0x0D:
                (end + 1 < text.size() && data[end + 1] == 0x0A ? breaks.crlf : breaks.cr) = true;
                break;
            default:
                breaks.others |= static_cast<uint8_t>(1u << other_break_index(data, end));
        }
    });
    // The last line seen ends before the text does: a boundary follows it.
    breaks.final_break = last_end < text.size();
    return breaks;
}

}  // namespace vantrel
