// Tests for the strict decoders: every short input against Python's codecs, and decisive cases.
#include "text/text_decoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using namespace std::string_view_literals;

namespace vantrel {
namespace {

// All inputs of `length` bytes whose first byte is in [first_low, first_high], in
// lexicographic order. `digest` is FNV-1a 64 over each input's result written as its
// UTF-8 text followed by 0xFE, or as 0xFF when decoding fails, as Python's codecs
// (errors='strict') decode them; `tools/gen_decoder_tables.py --golden` prints it.
struct InputClass {
    Encoding encoding;
    int length;
    int first_low, first_high;
    uint64_t digest;
};

constexpr InputClass kReference[] = {
    {Encoding::kUtf8, 1, 0x00, 0xFF, 0x63417521D25952A5},
    {Encoding::kShiftJis, 1, 0x00, 0xFF, 0xC98935ED03C2606C},
    {Encoding::kCp932, 1, 0x00, 0xFF, 0x12DCEE55C92CE009},
    {Encoding::kEucJp, 1, 0x00, 0xFF, 0x63417521D25952A5},
    {Encoding::kUtf8, 2, 0x00, 0xFF, 0x481BB87C8EF535A5},
    {Encoding::kShiftJis, 2, 0x00, 0xFF, 0xAA17E3BB70E9957D},
    {Encoding::kCp932, 2, 0x00, 0xFF, 0xEA3A987520655FA3},
    {Encoding::kEucJp, 2, 0x00, 0xFF, 0x381BCF6577ECD659},
    {Encoding::kEucJp, 3, 0x8F, 0x8F, 0xA297FE23A7E2BFF7},
    {Encoding::kUtf8, 3, 0xE0, 0xF4, 0x926E4236621E6D25},
    {Encoding::kUtf16Le, 1, 0x00, 0xFF, 0x2590AF3457808025},
    {Encoding::kUtf16Be, 1, 0x00, 0xFF, 0x2590AF3457808025},
    {Encoding::kUtf16Le, 2, 0x00, 0xFF, 0x18A0F91572CB13E5},
    {Encoding::kUtf16Be, 2, 0x00, 0xFF, 0xF2198537156C6025},
    {Encoding::kWindows1252, 1, 0x00, 0xFF, 0x52CF9AA6AF7515BB},
    {Encoding::kIso8859_1, 1, 0x00, 0xFF, 0x1E62771D6C1288A5},
    {Encoding::kWindows1252, 2, 0x00, 0xFF, 0x7CCB00740D2E8224},
    {Encoding::kIso8859_1, 2, 0x00, 0xFF, 0xB28ED55E0AB35B25},
};

TEST(TextDecoding, EveryShortInputMatchesReferenceCodecs) {
    for (const InputClass& c : kReference) {
        uint64_t digest = 0xCBF29CE484222325;
        auto hash = [&digest](unsigned char byte) { digest = (digest ^ byte) * 0x100000001B3; };
        std::string input(c.length, '\0');
        const int tails = 1 << (8 * (c.length - 1));
        for (int first = c.first_low; first <= c.first_high; ++first) {
            for (int tail = 0; tail < tails; ++tail) {
                input[0] = static_cast<char>(first);
                for (int k = 1; k < c.length; ++k) {
                    input[k] = static_cast<char>(tail >> (8 * (c.length - 1 - k)));
                }
                const std::optional<std::string> text = decode_strict(c.encoding, input);
                if (!text) {
                    hash(0xFF);
                    continue;
                }
                for (char ch : *text) hash(static_cast<unsigned char>(ch));
                hash(0xFE);
            }
        }
        EXPECT_EQ(digest, c.digest)
            << encoding_name(c.encoding) << ", " << c.length << "-byte inputs starting " << std::hex
            << c.first_low << "-" << c.first_high;
    }
}

struct Case {
    Encoding encoding;
    std::string_view bytes;
    std::optional<std::string_view> text;  // nullopt: decoding fails
};

const Case kCases[] = {
    {Encoding::kShiftJis, "", ""},
    {Encoding::kUtf8, "\xEF\xBB\xBF!", "\xEF\xBB\xBF!"},        // BOM kept
    {Encoding::kUtf8, "\xEF\xBF\xBE", "\xEF\xBF\xBE"},          // U+FFFE
    {Encoding::kUtf8, "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},  // U+10FFFF
    {Encoding::kUtf8, "\xED\xA0\x80", std::nullopt},            // surrogate
    {Encoding::kUtf8, "\xC0\xAF", std::nullopt},                // overlong
    {Encoding::kUtf8, "\xF4\x90\x80\x80", std::nullopt},        // above U+10FFFF
    {Encoding::kUtf8, "a\xE3\x81", std::nullopt},               // truncated
    {Encoding::kUtf8, "x=日本\xF0\x9F\x98\x80;0123456789abcdef",
     "x=日本\xF0\x9F\x98\x80;0123456789abcdef"},
    // The six pairs where shift_jis and cp932 differ.
    {Encoding::kShiftJis, "\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA", "〜‖−¢£¬"},
    {Encoding::kCp932, "\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA", "～∥－￠￡￢"},
    {Encoding::kShiftJis, "\\~\xB1\xDD", "\\~ｱﾝ"},
    {Encoding::kShiftJis, "abc\x82\xA0xyz, lmnopqrstu\x8A\xBF\x8E\x9A!",
     "abcあxyz, lmnopqrstu漢字!"},
    {Encoding::kShiftJis, "\x82\xA0\x82", std::nullopt},  // truncated
    {Encoding::kShiftJis, "\x82\x20", std::nullopt},      // bad trail byte
    {Encoding::kShiftJis, "\x87\x40", std::nullopt},      // cp932 only
    {Encoding::kShiftJis, "\x80", std::nullopt},
    {Encoding::kShiftJis, "\xA0", std::nullopt},
    {Encoding::kCp932, "\x87\x40", "①"},
    // U+0080, U+F8F0-F8F3, then the user-defined area's ends U+E000 and U+E757.
    {Encoding::kCp932, "\x80\xA0\xFD\xFE\xFF\xF0\x40\xF9\xFC",
     "\xC2\x80\xEF\xA3\xB0\xEF\xA3\xB1\xEF\xA3\xB2\xEF\xA3\xB3\xEE\x80\x80\xEE\x9D\x97"},
    {Encoding::kCp932, "\x82\xA0\x82", std::nullopt},
    {Encoding::kEucJp, "\xB4\xC1\xBB\xFA\xA1\xC1\x8E\xB1\x8F\xB0\xA1\x8F\xA2\xB7", "漢字〜ｱ丂~"},
    {Encoding::kEucJp, "\x8F\xA2", std::nullopt},  // truncated
    {Encoding::kEucJp, "\xA4", std::nullopt},      // truncated
    {Encoding::kEucJp, "\x8E\xE0", std::nullopt},
    {Encoding::kEucJp, "\xAD\xA1", std::nullopt},  // cp932 row 13
    {Encoding::kEucJp, "\xF9\xA1", std::nullopt},  // cp932 IBM extension rows
    {Encoding::kEucJp, "\x80", std::nullopt},
    {Encoding::kUtf16Le, "", ""},
    {Encoding::kUtf16Le, "A\0\x42\x30\r\0\n\0"sv, "Aあ\r\n"},
    {Encoding::kUtf16Be, "\0A\x30\x42\0\n"sv, "Aあ\n"},
    {Encoding::kUtf16Le, "\0\0"sv, "\0"sv},
    // Surrogate pairs: U+1F600, U+10000, U+10FFFF.
    {Encoding::kUtf16Le, "\x3D\xD8\x00\xDE"sv, "\xF0\x9F\x98\x80"},
    {Encoding::kUtf16Be, "\xD8\x3D\xDE\x00\xD8\x00\xDC\x00\xDB\xFF\xDF\xFF"sv,
     "\xF0\x9F\x98\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
    // A byte-order mark is U+FEFF here; the other order's is U+FFFE.
    {Encoding::kUtf16Le, "\xFF\xFE", "\xEF\xBB\xBF"},
    {Encoding::kUtf16Le, "\xFE\xFF", "\xEF\xBF\xBE"},
    {Encoding::kUtf16Be, "\xFE\xFF", "\xEF\xBB\xBF"},
    {Encoding::kUtf16Le, "A\0B"sv, std::nullopt},              // odd length
    {Encoding::kUtf16Le, "\x3D\xD8"sv, std::nullopt},          // high surrogate at the end
    {Encoding::kUtf16Le, "\x3D\xD8\x41\x00"sv, std::nullopt},  // high surrogate, then a letter
    {Encoding::kUtf16Le, "\x3D\xD8\x3D\xD8\x00\xDE"sv, std::nullopt},  // two high surrogates
    {Encoding::kUtf16Le, "\x00\xDE\x3D\xD8"sv, std::nullopt},          // low before high
    {Encoding::kUtf16Be, "\xDC\x00\xDC\x00"sv, std::nullopt},          // two low surrogates
    // windows-1252: 80-9F mostly punctuation, the rest U+00XX; five bytes undefined.
    {Encoding::kWindows1252, "\x80\x85\x93q\x94\x9F\xA0\xDF\xFF", "€…“q”Ÿ\u00A0ßÿ"},
    {Encoding::kWindows1252,
     "Stra\xDF"
     "e m\xE4\xDFig \xF8",
     "Straße mäßig ø"},
    {Encoding::kWindows1252, "\x81", std::nullopt},
    {Encoding::kWindows1252, "a\x8D", std::nullopt},
    {Encoding::kWindows1252, "\xE9\x8F", std::nullopt},
    {Encoding::kWindows1252, "\x90z", std::nullopt},
    {Encoding::kWindows1252, "\x9D", std::nullopt},
    // iso-8859-1: every byte, 80-9F the C1 controls.
    {Encoding::kIso8859_1,
     "Stra\xDF"
     "e m\xE4\xDFig \xF8",
     "Straße mäßig ø"},
    {Encoding::kIso8859_1, "\x80\x81\x9D\x9F\xA0", "\xC2\x80\xC2\x81\xC2\x9D\xC2\x9F\xC2\xA0"},
};

// ASCII `text` stored in `encoding`: itself in the six single- and double-byte
// encodings, a NUL byte beside each letter in UTF-16.
std::string stored_ascii(Encoding encoding, std::string_view text) {
    std::string out;
    for (char c : text) {
        if (encoding == Encoding::kUtf16Be) out += '\0';
        out += c;
        if (encoding == Encoding::kUtf16Le) out += '\0';
    }
    return out;
}

// Each case also after every ASCII prefix up to 20 letters, which moves it across the
// word-at-a-time ASCII scan.
TEST(TextDecoding, DecisiveCasesAtEveryAlignment) {
    const std::string ascii = "The quick brown fox.";
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        for (size_t n = 0; n <= ascii.size(); ++n) {
            const std::string prefix = ascii.substr(0, n);
            const std::optional<std::string> text =
                decode_strict(c.encoding, stored_ascii(c.encoding, prefix) + std::string(c.bytes));
            SCOPED_TRACE("case " + std::to_string(i) + " after " + std::to_string(n) +
                         " ASCII letters");
            if (c.text) {
                ASSERT_TRUE(text.has_value());
                EXPECT_EQ(*text, prefix + std::string(*c.text));
            } else {
                EXPECT_FALSE(text.has_value());
            }
        }
    }
}

// iso-8859-1 reads each of the 256 bytes as the code point of its value.
TEST(TextDecoding, Iso88591ReadsEveryByteAsItsCodePoint) {
    std::string bytes, expected;
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
        if (b < 0x80) {
            expected += static_cast<char>(b);
        } else {
            expected += static_cast<char>(0xC0 | (b >> 6));
            expected += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    EXPECT_EQ(decode_strict(Encoding::kIso8859_1, bytes), expected);
}

// A file's own UTF-16 byte-order mark is no part of its text; any other mark is.
TEST(TextDecoding, FileDecodingDropsOnlyItsOwnUtf16Mark) {
    const Case cases[] = {
        {Encoding::kUtf16Le, "\xFF\xFE", ""},
        {Encoding::kUtf16Be, "\xFE\xFF", ""},
        {Encoding::kUtf16Le,
         "\xFF\xFE"
         "A\0\xFF\xFE"sv,
         "A\xEF\xBB\xBF"},
        {Encoding::kUtf16Be, "\xFE\xFF\0A"sv, "A"},
        {Encoding::kUtf16Be, "\xFF\xFE\0A"sv,
         "\xEF\xBF\xBE"
         "A"},
        {Encoding::kUtf16Le,
         "\xFF\xFE"
         "A"sv,
         std::nullopt},
        {Encoding::kUtf8,
         "\xEF\xBB\xBF"
         "a",
         "\xEF\xBB\xBF"
         "a"},
        {Encoding::kCp932, "\xFF\xFE", "\xEF\xA3\xB3\xEF\xA3\xB2"},  // U+F8F3 U+F8F2
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode_file(c.encoding, c.bytes), c.text)
            << encoding_name(c.encoding) << " " << testing::PrintToString(c.bytes);
    }
    EXPECT_EQ(utf16_by_mark("\xFF\xFE"), Encoding::kUtf16Le);
    EXPECT_EQ(utf16_by_mark("\xFE\xFF\0A"sv), Encoding::kUtf16Be);
    EXPECT_EQ(utf16_by_mark("\xFF"), std::nullopt);
    EXPECT_EQ(utf16_by_mark("\xEF\xBB\xBF"), std::nullopt);
    EXPECT_EQ(utf16_by_mark("A\xFF\xFE"), std::nullopt);
}

}  // namespace
}  // namespace vantrel
