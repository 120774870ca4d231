// Tests of the character matching of two lines.
#include "text/changed_chars.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

// `text` with each span in brackets: "port = 8[080]".
std::string bracketed(std::string_view text, const std::vector<ByteSpan>& spans) {
    std::string out;
    size_t at = 0;
    for (const ByteSpan& span : spans) {
        // Spans must come in order and not overlap: a begin below `at` would wrap the length round
        // and copy the rest of the text.
        out.append(text.substr(at, span.begin - at));
        out.append("[").append(text.substr(span.begin, span.end - span.begin)).append("]");
        at = span.end;
    }
    // Adds what follows the last span, which is the whole text when there are no spans.
    return out.append(text.substr(at));
}

// Turns the expected form back into the input, so the text of a case cannot hold brackets of its
// own.
std::string unbracketed(std::string text) {
    std::erase(text, '[');
    std::erase(text, ']');
    return text;
}

TEST(ChangedChars, MarksExactlyTheChangedCharacters) {
    // Each line with its changed characters in brackets.
    const struct {
        const char* name;
        std::string left, right;
    } cases[] = {
        {"one changed word", "name = [Alice];", "name = [Bob];"},
        {"one changed number", "port = 8[080]", "port = 8[443]"},
        {"a tab against two blanks", "a[\t]b", "a[  ]b"},
        {"a trailing blank", "end", "end[ ]"},
        {"a leading blank", "x = 1", "[ ]x = 1"},
        {"a changed Japanese character", "設定値を変[更]する", "設定値を変[換]する"},
        {"same lead byte, other character", "café [é]t[é]", "café [è]t[ê]"},
        {"outside the basic plane", "a[😀]b", "a[😁]b"},
        {"an inserted argument", "f(a, b)", "f(a, [x, ]b)"},
        {"a deleted word", "keep [this ]line", "keep line"},
        {"changes at both ends", "[old] middle part [1]", "[new] middle part [2]"},
        {"a repeated character", "aaaa", "aaaa[a]"},
        {"several changes", "int [x] = f([1], [2]);", "int [y] = f([3], [4]);"},
    };
    // Each case is written once, as the marked result, and the inputs are derived from it. In the
    // "same lead byte" case é and è both start with byte C3, so the byte-wise scan stops inside
    // the character and must step back for the span to cover it whole.
    for (const auto& c : cases) {
        std::string left = unbracketed(c.left), right = unbracketed(c.right);
        std::optional<ChangedChars> got = changed_chars(left, right);
        // ASSERT, because `got` is dereferenced right after.
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_EQ(bracketed(left, got->left), c.left) << c.name;
        EXPECT_EQ(bracketed(right, got->right), c.right) << c.name;
    }
}

TEST(ChangedChars, LeavesWholeWhatMarksWouldNotHelp) {
    // One character over the cap, so the part between "<" and ">" is too long to be decoded.
    const std::string long_middle(kMaxMatchedChars + 1, 'x');
    const struct {
        const char* name;
        std::string left, right;
    } cases[] = {
        {"equal lines", "same", "same"},
        {"nothing in common", "alpha", "ωψχ"},
        {"an empty line against text", "", "text"},
        {"less than half in common", "abcdefgh", "a1234567"},
        {"too long a part to match", "<" + long_middle + ">",
         "<" + std::string(long_middle.size(), 'y') + ">"},
        {"not UTF-8", "ab\xFF", "abc"},
    };
    // The half rule counts both lines: "abcdefgh" and "a1234567" share one character out of 16 in
    // total, and 4 * 1 is below 16, so there is no result.
    for (const auto& c : cases) {
        EXPECT_FALSE(changed_chars(c.left, c.right).has_value()) << c.name;
    }
}

TEST(ChangedChars, CostStaysWithTheDifferingPart) {
    // Long lines that differ in a few characters are matched: only the part
    // between the common beginning and end counts against the cap.
    std::string left;
    // The digits repeat, so the letters put in below occur nowhere else in the line and cannot be
    // matched by chance.
    for (int n = 0; n < 100000; ++n) left.push_back(static_cast<char>('0' + n % 10));
    std::string right = left;
    right[50000] = 'b';
    // The changes at 50000 and 50198 enclose 199 characters, both included, which is exactly the
    // cap.
    right[50000 + kMaxMatchedChars - 1] = 'c';
    std::optional<ChangedChars> got = changed_chars(left, right);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->left, (std::vector<ByteSpan>{{50000, 50001}, {50198, 50199}}));
    EXPECT_EQ(got->right, got->left);
    right[50000 + kMaxMatchedChars] = 'd';  // one character more in between
    // The differing part now runs from 50000 to 50199, 200 characters, so the same long lines get
    // no result.
    EXPECT_FALSE(changed_chars(left, right).has_value());
}

}  // namespace
}  // namespace vantrel
