// Tests of reading one text file: the text test on its first bytes, the
// encodings tried in order, and the lines and storage its bytes give.
#include "compare/text_pair.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/temp_dir.h"
#include "tests/test_support.h"

using namespace std::string_literals;

namespace vantrel {
namespace {

// `text` as UTF-16 bytes in the given order, without a byte-order mark.
std::string utf16(std::u16string_view text, bool big_endian) {
    std::string out;
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += big_endian ? high : low;
        out += big_endian ? low : high;
    }
    return out;
}

std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

constexpr Encoding kLe = Encoding::kUtf16Le, kBe = Encoding::kUtf16Be;
const std::vector<Encoding> kFour = {Encoding::kUtf8, Encoding::kShiftJis, Encoding::kCp932,
                                     Encoding::kEucJp};

std::vector<Encoding> then_four(Encoding utf16) {
    std::vector<Encoding> encodings = kFour;
    encodings.insert(encodings.begin(), utf16);
    return encodings;
}

TEST(TextPair, FilesMarkedAsUtf16) {
    testing::TempDir dir;
    testing::ScopedEnv state("XDG_STATE_HOME", testing::process_log_folder().c_str());
    // cp932 reads the marks FF FE and FE FF as U+F8F3 U+F8F2 and U+F8F2 U+F8F3.
    const std::string cp932_le_mark = "\xEF\xA3\xB3\xEF\xA3\xB2";
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Encoding> tried;
        std::optional<std::string> storage;  // nullopt: no encoding reads the file
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"little-endian, CR LF",
         "\xFF\xFE" + utf16(u"一行目\r\n二行目\r\n", false),
         {kLe},
         "UTF-16LE, BOM あり, 改行 CRLF",
         {"一行目", "二行目"}},
        {"big-endian, a surrogate pair, U+2028, no final break",
         "\xFE\xFF" + utf16(u"a\u2028b\n😀", true),
         {kBe},
         "UTF-16BE, BOM あり, 改行 LF, 最終行の改行なし, 他の区切り U+2028",
         {"a", "b", "😀"}},
        {"odd length", "\xFF\xFE\x41\0B"s, {kLe}, std::nullopt, {}},
        {"a low surrogate first", "\xFE\xFF\xDC\x00\0A"s, {kBe}, std::nullopt, {}},
        // The mark names the encoding, though cp932 would read these too.
        {"the mark alone", "\xFF\xFE", then_four(kLe), "UTF-16LE, BOM あり, 改行なし", {}},
        {"no NUL in the head",
         "\xFF\xFE" + repeated("B0", 255) + "B\0"s,
         then_four(kLe),
         "UTF-16LE, BOM あり, 改行なし, 最終行の改行なし",
         {repeated("あ", 255) + "B"}},
        {"first NUL at byte 511",
         "\xFF\xFE" + repeated("B0", 254) + "B\0"s,
         {kLe},
         "UTF-16LE, BOM あり, 改行なし, 最終行の改行なし",
         {repeated("あ", 254) + "B"}},
        // Marked but not UTF-16 and without NUL bytes: the four as usual.
        {"not UTF-16, no NUL",
         "\xFF\xFE\x41",
         then_four(kLe),
         "CP932, BOM なし, 改行なし, 最終行の改行なし",
         {cp932_le_mark + "A"}},
        {"UTF-8 keeps its mark",
         "\xEF\xBB\xBF"
         "a\n",
         kFour,
         "UTF-8, BOM あり, 改行 LF",
         {"\xEF\xBB\xBF"
          "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(is_text_head(std::string_view(c.bytes).substr(0, kTextTestSize)));
        EXPECT_EQ(encodings_to_try(c.bytes), c.tried);
        std::optional<TextLines> read = read_text_lines(dir.write("file", c.bytes));
        ASSERT_EQ(read.has_value(), c.storage.has_value());
        if (!read) continue;
        EXPECT_EQ(describe_storage(read->storage), *c.storage);
        EXPECT_EQ(std::vector<std::string>(read->lines.begin(), read->lines.end()), c.lines);
    }
    EXPECT_FALSE(is_text_head("a\0b"s));
    EXPECT_FALSE(is_text_head("a\xFF\xFE\0"s));
}

}  // namespace
}  // namespace vantrel
