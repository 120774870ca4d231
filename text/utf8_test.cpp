// Tests of the UTF-8 rules that decide what a cell or a log line shows.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

TEST(EscapeInvalidUtf8, BytesThatAreNotUtf8StayDistinguishable) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"a/b.txt", "a/b.txt"},
        {"日本.txt", "日本.txt"},
        {"\xff.txt", "\\xFF.txt"},
        {"\xfe.txt", "\\xFE.txt"},
        {"\xe6\x97", "\\xE6\\x97"},           // a sequence cut short
        {"\xc0\xaf", "\\xC0\\xAF"},           // overlong
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {"a\x80"
         "b\xe6\x97\xa5",
         "a\\x80b日"},  // a stray continuation byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escape_invalid_utf8(c.in), c.out) << c.out;
        EXPECT_TRUE(is_valid_utf8(escape_invalid_utf8(c.in)));
    }
}

}  // namespace
}  // namespace vantrel
