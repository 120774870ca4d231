// Tests of the escapes of control characters in logged and printed texts.
#include "base/printable_text.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(PrintableText, EscapesEveryControlCharacterAndNothingElse) {
    struct Case {
        std::string_view text;
        std::string_view escaped;
    };
    const Case cases[] = {
        {"plain/名前.txt", "plain/名前.txt"},
        {"a\nb\r\nc\td", "a\\nb\\r\\nc\\td"},
        {std::string_view("\0\x01\x1b[2J\x1f", 7), "\\x00\\x01\\x1B[2J\\x1F"},
        {"del\x7f", "del\\x7F"},
        // C1 controls (C2 80 to C2 9F); U+00A0 just after them is kept.
        {"\xc2\x80 \xc2\x85 \xc2\x9b \xc2\x9f \xc2\xa0", "\\u0080 \\u0085 \\u009B \\u009F \xc2\xa0"},
        // Bytes that are not UTF-8 stay, also a lone 9B (CSI in 8 bits).
        {"\xff\x9b\xc2", "\xff\x9b\xc2"},
        // A backslash is no escape of its own.
        {"C:\\new", "C:\\new"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escape_control_characters(c.text), c.escaped) << c.escaped;
    }
    EXPECT_EQ(printable_text("\xff\x9b\n\xc2\x85"), "\\xFF\\x9B\\n\\u0085");
}

}  // namespace
}  // namespace vantrel
