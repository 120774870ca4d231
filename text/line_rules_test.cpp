// Tests of the line rules: the keys lines are compared by, blank lines, and
// changed characters that leave out what the rules ignore.
#include "text/line_rules.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

LineRules rules(SpaceRule space, bool ignore_case = false) {
    LineRules r;
    r.space = space;
    r.ignore_case = ignore_case;
    return r;
}

std::string key_of(std::string_view line, const LineRules& r) {
    std::string key;
    append_line_key(line, r, &key);
    return key;
}

TEST(LineRules, KeysUnderEachRule) {
    const LineRules exact, change = rules(SpaceRule::kIgnoreChange),
                           all = rules(SpaceRule::kIgnoreAll),
                           fold = rules(SpaceRule::kExact, true);
    struct Case {
        const char* line;
        const LineRules& rules;
        const char* key;
    } cases[] = {
        {"  a \t b  ", exact, "  a \t b  "},
        {"  a \t b  ", change, " a b"},    // leading run kept as one blank, trailing dropped
        {"\ta　b\u00a0", change, " a b"},  // ideographic and no-break spaces are white space
        {"  a \t b  ", all, "ab"},
        {"x\u2003=\u30001", all, "x=1"},
        {"ABC xyz", fold, "abc xyz"},
        {"ÄÖÜ ÀÞ × ß", fold, "äöü àþ × ß"},  // U+00D7 and ß have no case pair
        {"ĀĲĹŊŸŹİſ", fold, "āĳĺŋÿźİs"},      // U+0130 has no simple folding
        {"ΑΩΆΈΏ ЖЁ", fold, "αωάέώ жё"},
        {"Ґанок ΪΫϹ ӘҒҚҢӨҰҮҺӀ", fold, "ґанок ϊϋϲ әғқңөұүһӏ"},
        {"\u212A\u1E9E\u023A", fold, "kß\u2C65"},  // one, two, three bytes from three, three, two
        {"ＡＢＣ ａｂ", fold, "ａｂｃ ａｂ"},
        {"日本語", fold, "日本語"},
        {"  A  B  ", rules(SpaceRule::kIgnoreChange, true), " a b"},
    };
    for (const Case& c : cases) EXPECT_EQ(key_of(c.line, c.rules), c.key) << c.line;
}

TEST(LineRules, FoldsOfAnotherLengthStandForTheirWholeCharacter) {
    // KELVIN SIGN (3 bytes) to k, ß (2) stays, U+023A (2) to U+2C65 (3).
    const std::string line = "a\u212A\u00DF\u023A";
    std::string key;
    std::vector<ByteSpan> origin;
    append_line_key(line, rules(SpaceRule::kExact, true), &key, &origin);
    EXPECT_EQ(key, "ak\u00DF\u2C65");
    const std::vector<ByteSpan> expected = {{0, 1}, {1, 4}, {4, 6}, {4, 6}, {6, 8}, {6, 8}, {6, 8}};
    EXPECT_EQ(origin, expected);
}

TEST(LineRules, BlankLines) {
    const LineRules exact, change = rules(SpaceRule::kIgnoreChange);
    EXPECT_TRUE(is_blank_line("", exact));
    EXPECT_FALSE(is_blank_line(" \t", exact));
    EXPECT_TRUE(is_blank_line(" \t　", change));
    EXPECT_TRUE(is_blank_line(" ", rules(SpaceRule::kIgnoreAll)));
    EXPECT_FALSE(is_blank_line(" x ", change));
}

TEST(LineRules, ChangedCharsLeaveOutWhatTheRulesIgnore) {
    struct Case {
        const char* left;
        const char* right;
        LineRules rules;
        std::vector<ByteSpan> left_spans, right_spans;  // empty both: nothing marked
    } cases[] = {
        // The blanks differ too, but only the letter is marked.
        {"int  x = 1;", "int x = 2;", rules(SpaceRule::kIgnoreChange), {{9, 10}}, {{8, 9}}},
        {"a b c", "abX", rules(SpaceRule::kIgnoreAll), {{4, 5}}, {{2, 3}}},
        {"Hello World", "hello WORLD!", rules(SpaceRule::kExact, true), {}, {{11, 12}}},
        // Folds that change a character's length: the marks still cover
        // whole characters of the lines as they are.
        {"\u212Ax\u1E9E1",
         "ky\u00DF2",
         rules(SpaceRule::kExact, true),
         {{3, 4}, {7, 8}},
         {{1, 2}, {4, 5}}},
        {"K\u212A\u212A", "kxk", rules(SpaceRule::kExact, true), {{1, 4}}, {{1, 2}}},
        {"\u023A \u023A", "\u2C65  x", rules(SpaceRule::kIgnoreChange, true), {{3, 5}}, {{5, 6}}},
        // Exact rules mark the blanks as well.
        {"int  x = 1;", "int x = 2;", LineRules{}, {{4, 5}, {9, 10}}, {{8, 9}}},
    };
    for (const Case& c : cases) {
        std::optional<ChangedChars> changed = changed_chars_under(c.left, c.right, c.rules);
        ASSERT_TRUE(changed) << c.left;
        EXPECT_EQ(changed->left, c.left_spans) << c.left;
        EXPECT_EQ(changed->right, c.right_spans) << c.left;
    }
    // Equal under the rules: nothing to mark.
    EXPECT_FALSE(changed_chars_under("a  b", "a b ", rules(SpaceRule::kIgnoreChange)));
}

}  // namespace
}  // namespace vantrel
