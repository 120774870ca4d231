#include "text/letters_digits.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(LettersDigitsTest, CountsLettersAndDigitsOfEveryScript) {
    const struct {
        std::string_view text;
        size_t count;
    } cases[] = {
        {"", 0},
        {"  return 0; // done", 11},
        {"}", 0},
        {"\xE9t\xE9", 1},                     // ill-formed bytes count as nothing
        {"caf\xC3\xA9 \xCE\xB1\xCE\xB2", 6},  // é, α, β
        {"\xE5\xA4\x89\xE6\x95\xB0\xE3\x80\x80\xEF\xBC\x91",
         3},  // 変数, ideographic space, full-width 1
        {"\xE2\x85\xA0\xC2\xB2\xF0\x9D\x90\x80",
         1},  // Roman numeral one (Nl), superscript 2 (No), 𝐀 (Lu)
    };
    for (const auto& c : cases) EXPECT_EQ(count_letters_digits(c.text), c.count) << c.text;
}

}  // namespace
}  // namespace vantrel
