// Tests of cell text as the library is given it: escapes, repairs and the cut
// to what a cell holds, for plain runs and other characters alike; and of
// the stored text read back, its escapes undone.
#include "xlsx/cell_text.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Appends by the view's length rather than up to a NUL, so a string of one NUL byte repeats as
// well as printable text.
std::string repeated(std::string_view piece, size_t times) {
    std::string out;
    for (size_t k = 0; k < times; ++k) out += piece;
    return out;
}

// Each row gives prepare_text one input and checks both the text and the status. The cut rows
// matter because two counts share the limit of 32767: UTF-16 units, and code points of the escaped
// text. 4680 NULs are only 4680 units, but seven code points each once escaped, 32760 in all,
// which leaves room for "abcdefg". 16383 smiles are 32766 units, which leaves room for one "a".
TEST(CellText, PreparedForTheLibrary) {
    using namespace std::string_literals;
    const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600: two UTF-16 units
    const struct {
        const char* name;
        // A std::string, with the s suffix on literals that hold a NUL; a plain literal would end
        // at that byte.
        std::string in;
        std::string out;
        WriteStatus status;
    } cases[] = {
        {"plain ASCII", "int x = 1;", "int x = 1;", WriteStatus::kOk},
        {"an underscore alone", "value_1 = 2", "value_1 = 2", WriteStatus::kOk},
        {"an escape-like text kept literal", "a_x0041_b", "a_x005F_x0041_b", WriteStatus::kOk},
        {"NUL", "x\0y"s, "x_x0000_y", WriteStatus::kOk},
        {"Japanese around an escape-like text", "設定_x00e9_値", "設定_x005F_x00e9_値",
         WriteStatus::kOk},
        {"U+FFFE and U+FFFF", "a\xEF\xBF\xBE\xEF\xBF\xBF", "a_xFFFE__xFFFF_", WriteStatus::kOk},
        {"characters that start with EF among others", "（設定ï¿½）", "（設定ï¿½）",
         WriteStatus::kOk},
        {"bytes that are not UTF-8", "ab\xFF_c", "ab\\xFF_c", WriteStatus::kOk},
        {"a full cell of plain ASCII after a non-ASCII character",
         "é" + std::string(kMaxCellUnits - 1, 'a'), "é" + std::string(kMaxCellUnits - 1, 'a'),
         WriteStatus::kOk},
        {"a plain run cut at the cell's end", "é" + std::string(kMaxCellUnits, 'a'),
         "é" + std::string(kMaxCellUnits - 1, 'a'), WriteStatus::kTruncated},
        {"a run of Japanese cut at the cell's end", repeated("あ", kMaxCellUnits + 1),
         repeated("あ", kMaxCellUnits), WriteStatus::kTruncated},
        {"a plain run cut where escapes fill the library's limit",
         repeated("\0"s, 4680) + "abcdefghij", repeated("_x0000_", 4680) + "abcdefg",
         WriteStatus::kTruncated},
        {"a plain run cut after characters of two units", repeated(smile, 16383) + "abc",
         repeated(smile, 16383) + "a", WriteStatus::kTruncated},
        {"a character of two units past the cell's end",
         std::string(kMaxCellUnits - 1, 'a') + "_" + smile,
         std::string(kMaxCellUnits - 1, 'a') + "_", WriteStatus::kTruncated},
    };
    for (const auto& c : cases) {
        // Starts non-empty to show that prepare_text replaces what the string held, on its short
        // path for plain ASCII as well as on the longer one.
        std::string out = "left over";
        EXPECT_EQ(prepare_text(c.in, &out), c.status) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
    }
}

// Feeds decode_cell_text directly, so it also covers stored forms that prepare_text does not
// write. Decoding is one pass: "_x005F_" gives "_" and the scan goes on after it, so the "x0041_"
// that follows is not taken for an escape. The pair D83D, DE00 gives 0x10000 + (0x3D << 10) +
// 0x200 = 0x1F600.
TEST(CellText, StoredTextReadBack) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string stored;
        std::string text;
    } cases[] = {
        {"no escape", "plain_text_x00", "plain_text_x00"},
        {"a control character as the library writes it", "a_x0007_b_x001B_", "a\ab\x1B"},
        {"an escaped underscore keeps the escape-like text after it", "_x005F_x0041_", "_x0041_"},
        {"hex digits of either case", "_x00e9__x00E9_", "éé"},
        {"NUL", "x_x0000_y", "x\0y"s},
        {"a character above U+FFFF as a surrogate pair", "_xD83D__xDE00_", "\xF0\x9F\x98\x80"},
        {"a lone surrogate stays as written", "_xD83D_x", "_xD83D_x"},
        {"a high surrogate before a character that is none", "_xD83D__x0041_", "_xD83D_A"},
        {"not an escape: too short, not hex, no closing", "_x004_ _x004G_ _x0041",
         "_x004_ _x004G_ _x0041"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_cell_text(c.stored), c.text) << c.name;
}

// Escapes are undone on reading, but the repair of invalid UTF-8 is not: the byte FF comes back as
// the four characters "\xFF". The status is still kOk, since it reports a cut and not a repair.
TEST(CellText, WhatIsReadBackIsWhatWasWritten) {
    using namespace std::string_literals;
    const std::string inputs[] = {
        "a_x0041_b", "_x005F_", "\0_x0000_\0"s, "設定_x00e9_値", "a\xEF\xBF\xBE", "ab\xFF_c",
    };
    // Matched to inputs by index, so both arrays need the same length and order.
    const std::string expected[] = {
        "a_x0041_b", "_x005F_", "\0_x0000_\0"s, "設定_x00e9_値", "a\xEF\xBF\xBE", "ab\\xFF_c",
    };
    for (size_t i = 0; i < std::size(inputs); ++i) {
        std::string out;
        EXPECT_EQ(text_read_back(inputs[i], &out), WriteStatus::kOk) << i;
        EXPECT_EQ(out, expected[i]) << i;
    }
    // One unit each for the characters of one, two and three bytes, and two for the four-byte one:
    // 1 + 1 + 1 + 2.
    EXPECT_EQ(utf16_length("aé設\xF0\x9F\x98\x80"), 5u);
}

}  // namespace
}  // namespace vantrel
