// Tests of split_lines: decisive cases, then random texts against Python's str.splitlines().
#include "text/line_split.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/python_oracle_test_util.h"

namespace vantrel {
namespace {

using Lines = std::vector<std::string_view>;

// Equality covers both the number of lines and their bytes, so an empty line more or less fails a
// case: "\n" must give one empty line, "" none.
TEST(SplitLines, DecisiveCases) {
    struct Case {
        std::string text;
        Lines lines;
    };
    // A \x escape takes in every hex digit that follows it, so the text after one goes on with g,
    // h, i or z, not with a to f.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\r\n\r", {"", "", ""}},
        {"a\vb\fc\x1cg\x1dh\x1ei", {"a", "b", "c", "g", "h", "i"}},
        {"a\xc2\x85g\xe2\x80\xa8h\xe2\x80\xa9i", {"a", "g", "h", "i"}},
        // US, TAB, U+0084, U+2027 and U+202A are no boundaries.
        {"a\x1f\tb\xc2\x84\xe2\x80\xa7\xe2\x80\xaa", {"a\x1f\tb\xc2\x84\xe2\x80\xa7\xe2\x80\xaa"}},
        // Boundaries straddling the 8-byte words the scanner reads.
        {"1234567\r\n8", {"1234567", "8"}},
        {"123456\xe2\x80\xa9z", {"123456", "z"}},
        {"1234567\xc2\x85", {"1234567"}},
        {"\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\n\xe3\x81\x88",
         {"\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86", "\xe3\x81\x88"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_lines(c.text), c.lines) << c.text;
}

// Two digits per byte, high half first. The unsigned loop variable matters: a negative char from a
// byte such as 0xC2 would index before the table.
std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) out += {digits[b >> 4], digits[b & 15]};
    return out;
}

TEST(SplitLines, AgreesWithPythonSplitlines) {
    // Every boundary, near misses that share their lead bytes, and plain text.
    const char* const pieces[] = {
        "a",        "\xc3\xa9", "\xe3\x81\x82", "\n",           "\r",           "\v",
        "\f",       "\x1c",     "\x1d",         "\x1e",         "\x1f",         "\t",
        "\xc2\x85", "\xc2\x84", "\xe2\x80\xa8", "\xe2\x80\xa9", "\xe2\x80\xa7", "\xe2\x80\xaa"};
    // The fixed seed yields the same texts on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::vector<std::string> texts;
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        // Counts pieces, 0 to 39, not bytes. Zero leaves an empty text, and a "\r" drawn just
        // before a "\n" forms one CR LF boundary.
        for (unsigned length = random() % 40; length > 0; --length) {
            text += pieces[random() % std::size(pieces)];
        }
        texts.push_back(text);
    }
    std::vector<std::string> input;
    // The texts hold line breaks themselves; as hex digits they cannot be mistaken for separators.
    for (const std::string& text : texts) input.push_back(hex(text));
    const test::OracleAnswer oracle = test::ask_line_oracle("splitlines", input);
    // Only a missing run without an error message skips; one with a message fails at the next
    // check.
    if (!oracle.ran && oracle.error.empty()) GTEST_SKIP() << "no python3 to compare with";
    ASSERT_TRUE(oracle.ran) << oracle.error;
    ASSERT_EQ(oracle.lines.size(), texts.size());
    for (size_t n = 0; n < texts.size(); ++n) {
        const Lines lines = split_lines(texts[n]);
        // The leading count tells no lines, "0:", from one empty line, "1:"; "a\n\n" gives
        // "2:61,".
        std::string ours = std::to_string(lines.size()) + ":";
        for (size_t k = 0; k < lines.size(); ++k) ours += (k ? "," : "") + hex(lines[k]);
        ASSERT_EQ(ours, oracle.lines[n]) << "text " << hex(texts[n]);
    }
}

// Fields a case does not name stay false or 0, so a kind reported in excess fails too: CR LF must
// set neither lf nor cr.
TEST(FindLineBreaks, KindsAndFinalBreak) {
    struct Case {
        std::string text;
        LineBreaks breaks;
    };
    // Each shift is the name's index in kOtherBreakNames, so reordering that table breaks these
    // values.
    const uint8_t ff = 1u << 1, nel = 1u << 5, ls = 1u << 6, ps = 1u << 7;
    const Case cases[] = {
        {"", {}},
        {"a", {}},
        {"a\nb\n", {.lf = true, .final_break = true}},
        {"a\r\nb", {.crlf = true}},
        {"a\rb\r", {.cr = true, .final_break = true}},
        {"a\r\nb\nc\r", {.lf = true, .crlf = true, .cr = true, .final_break = true}},
        {"\n", {.lf = true, .final_break = true}},
        {"a\fb", {.others = ff}},
        {"a\xC2\x85"
         "b\xE2\x80\xA8"
         "c\xE2\x80\xA9",
         {.others = nel | ls | ps, .final_break = true}},
        // Lookalikes that are no boundaries.
        {"\xC2\xA0\xE2\x80\xA7", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(find_line_breaks(c.text), c.breaks);
    }
}

}  // namespace
}  // namespace vantrel
