// Tests of case folding: letters of many scripts, foldings that change a
// character's UTF-8 length, stability, and agreement with Python's own
// character data over every code point.
#include "text/case_folding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/python_oracle_test_util.h"

namespace vantrel {
namespace {

// Checks fold_case in three ways: on chosen pairs with known answers, by folding twice over the
// whole code point range, and by comparing the complete list of characters that change with the
// list test::ask_line_oracle returns. The chosen pairs give readable failures, while the two loops
// catch a wrong entry that no pair happens to touch.
TEST(CaseFolding, LettersOfEveryScript) {
    struct Case {
        char32_t c, folded;
        const char* what;
    } cases[] = {
        {U'Q', U'q', "Basic Latin"},
        {U'Ґ', U'ґ', "Ukrainian"},
        {U'Ә', U'ә', "Kazakh"},
        {U'Ұ', U'ұ', "Kazakh"},
        {U'Һ', U'һ', "Kazakh"},
        {U'\u04C0', U'\u04CF', "palochka"},
        {U'Ж', U'ж', "Russian"},
        {U'Ϊ', U'ϊ', "Greek with dialytika"},
        {U'Ϋ', U'ϋ', "Greek with dialytika"},
        {U'\u03F9', U'\u03F2', "lunate sigma"},
        {U'ς', U'σ', "final sigma"},
        {U'Ａ', U'ａ', "full-width Latin"},
        {U'Ա', U'ա', "Armenian"},
        {U'Ⴀ', U'ⴀ', "Georgian"},
        {U'\U00010400', U'\U00010428', "Deseret, outside the BMP"},
        {U'\u212A', U'k', "KELVIN SIGN, three bytes to one"},
        {U'\u017F', U's', "LONG S, two bytes to one"},
        {U'\u1E9E', U'ß', "CAPITAL SHARP S, three bytes to two"},
        {U'\u023A', U'\u2C65', "two bytes to three"},
        {U'\uAB70', U'\u13A0', "Cherokee folds to its capitals"},
        {U'\u0130', U'\u0130', "İ has only a full or Turkic folding"},
        {U'ı', U'ı', "dotless i"},
        {U'ß', U'ß', "ß has only a full folding"},
        {U'日', U'日', "no case"},
        {char32_t{0xDC80}, char32_t{0xDC80}, "a byte that is not UTF-8"},
    };
    for (const Case& c : cases) EXPECT_EQ(fold_case(c.c), c.folded) << c.what;
}

TEST(CaseFolding, FoldedCharactersStay) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // ASSERT stops at the first character that folds further; a broken table could otherwise
        // print a failure for a great many code points.
        ASSERT_EQ(fold_case(fold_case(c)), fold_case(c)) << std::hex << static_cast<int>(c);
    }
}

TEST(CaseFolding, AgreesWithPythonsCharacterData) {
    const test::OracleAnswer oracle = test::ask_line_oracle("case_folding", {"0 10FFFF"});
    // Skips only when the oracle did not run and gave no error; if it reported an error, the next
    // line fails the test.
    if (!oracle.ran && oracle.error.empty()) GTEST_SKIP() << "no python3 to compare with";
    ASSERT_TRUE(oracle.ran) << oracle.error;
    std::vector<std::string> folded;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates and characters that fold to themselves are left out, so the list holds
        // changes alone, in ascending order: 'A' becomes the line "41 61".
        if ((c >= 0xD800 && c <= 0xDFFF) || fold_case(c) == c) continue;
        char line[32];
        std::snprintf(line, sizeof line, "%X %X", static_cast<unsigned>(c),
                      static_cast<unsigned>(fold_case(c)));
        folded.push_back(line);
    }
    // Keeps the comparison from passing on two lists that agree because both are empty or cut
    // short.
    EXPECT_GT(folded.size(), 1400u);
    EXPECT_EQ(folded, oracle.lines);
}

}  // namespace
}  // namespace vantrel
