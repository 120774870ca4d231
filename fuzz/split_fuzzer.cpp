// libFuzzer target: the lines of split_lines and one boundary after each (but
// a last line reaching the end) must rebuild the text, with no boundary inside a line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "text/line_split.h"

namespace {

// Length of the boundary starting at text[pos], or 0: the slow, obvious reading.
size_t boundary_at(std::string_view text, size_t pos) {
    static constexpr std::string_view kBoundaries[] = {
        "\r\n", "\n",   "\r",       "\v",           "\f",          "\x1c",
        "\x1d", "\x1e", "\xc2\x85", "\xe2\x80\xa8", "\xe2\x80\xa9"};
    for (std::string_view boundary : kBoundaries) {
        if (text.substr(pos, boundary.size()) == boundary) return boundary.size();
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t pos = 0;  // how much of the text the lines so far rebuild
    for (std::string_view line : vantrel::split_lines(text)) {
        CHECK(pos < size && line.data() == text.data() + pos);
        for (size_t k = 0; k < line.size(); ++k) CHECK(boundary_at(text, pos + k) == 0);
        pos += line.size();
        if (pos < size) {
            const size_t length = boundary_at(text, pos);
            CHECK(length > 0);
            pos += length;
        }
    }
    CHECK(pos == size);
    return 0;
}
