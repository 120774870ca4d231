// libFuzzer target: runs the strict decoders on arbitrary bytes and checks their invariants.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/fuzz_check.h"
#include "text/text_decoding.h"

namespace {

using vantrel::decode_strict;
using vantrel::Encoding;
using vantrel::is_utf16;

// Well-formed UTF-8, checked by decoding each sequence to its code point (a different
// route from the decoder's byte-range checks).
bool is_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length;
        uint32_t code_point, shortest;
        if (lead < 0x80) {
            i += 1;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code_point = lead & 0x1F, shortest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code_point = lead & 0x0F, shortest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code_point = lead & 0x07, shortest = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code_point = (code_point << 6) | (next & 0x3F);
        }
        if (code_point < shortest || code_point > 0x10FFFF) return false;
        if (code_point >= 0xD800 && code_point <= 0xDFFF) return false;
        i += length;
    }
    return true;
}

// shift_jis's characters for the six pairs cp932 decodes differently, and cp932's.
// shift_jis decodes no other pair to these six characters.
constexpr std::pair<std::string_view, std::string_view> kShiftJisToCp932[] = {
    {"〜", "～"}, {"‖", "∥"}, {"−", "－"}, {"¢", "￠"}, {"£", "￡"}, {"¬", "￢"},
};

// `text` (well-formed UTF-8) as UTF-16 bytes in the given order: the way back
// from a UTF-16 decoder's output, written from the code points up.
std::string as_utf16(std::string_view text, bool big_endian) {
    std::string out;
    auto put = [&](uint32_t unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += big_endian ? high : low;
        out += big_endian ? low : high;
    };
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            code_point = (code_point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (code_point < 0x10000) {
            put(code_point);
        } else {
            put(0xD800 + ((code_point - 0x10000) >> 10));
            put(0xDC00 + ((code_point - 0x10000) & 0x3FF));
        }
        i += length;
    }
    return out;
}

// Well-formed UTF-16: an even length, and every surrogate in a high-low pair.
bool is_well_formed_utf16(std::string_view bytes, bool big_endian) {
    if (bytes.size() % 2 != 0) return false;
    bool after_high = false;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const unsigned char first = static_cast<unsigned char>(bytes[i]);
        const unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
        const unsigned char high_byte = big_endian ? first : second;
        const bool high = high_byte >= 0xD8 && high_byte <= 0xDB;
        const bool low = high_byte >= 0xDC && high_byte <= 0xDF;
        if (low != after_high) return false;
        after_high = high;
    }
    return !after_high;
}

std::string swapped_pairs(std::string_view bytes) {
    std::string out(bytes);
    for (size_t i = 0; i + 1 < out.size(); i += 2) std::swap(out[i], out[i + 1]);
    return out;
}

std::string as_cp932(std::string text) {
    for (const auto& [from, to] : kShiftJisToCp932) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
            text.replace(at, from.size(), to);
            at += to.size();
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Decoding is stateless: two buffers that decode on their own decode joined.
    const size_t split = size == 0 ? 0 : data[0] % (size + 1);
    bool is_ascii = true;
    for (unsigned char byte : input) is_ascii = is_ascii && byte < 0x80;

    std::optional<std::string> decoded[8];
    int index = 0;
    for (Encoding encoding :
         {Encoding::kUtf8, Encoding::kShiftJis, Encoding::kCp932, Encoding::kEucJp,
          Encoding::kUtf16Le, Encoding::kUtf16Be, Encoding::kWindows1252, Encoding::kIso8859_1}) {
        const std::optional<std::string> whole = decode_strict(encoding, input);
        if (whole) {
            CHECK(is_utf8(*whole));
            CHECK(whole->size() <= 3 * size);
        }
        if (is_ascii && !is_utf16(encoding)) CHECK(whole && *whole == input);
        const std::optional<std::string> left = decode_strict(encoding, input.substr(0, split));
        const std::optional<std::string> right = decode_strict(encoding, input.substr(split));
        if (left && right) CHECK(whole && *whole == *left + *right);
        decoded[index++] = whole;
    }

    const std::optional<std::string>& utf8 = decoded[0];
    CHECK(utf8.has_value() == is_utf8(input));
    if (utf8) CHECK(*utf8 == input);

    const std::optional<std::string>& shift_jis = decoded[1];
    const std::optional<std::string>& cp932 = decoded[2];
    if (shift_jis) CHECK(cp932 && *cp932 == as_cp932(*shift_jis));

    // UTF-16 decodes exactly the well-formed inputs, and its output leads back to them.
    const std::optional<std::string>& utf16_le = decoded[4];
    const std::optional<std::string>& utf16_be = decoded[5];
    CHECK(utf16_le.has_value() == is_well_formed_utf16(input, false));
    CHECK(utf16_be.has_value() == is_well_formed_utf16(input, true));
    if (utf16_le) CHECK(as_utf16(*utf16_le, false) == input);
    if (utf16_be) CHECK(as_utf16(*utf16_be, true) == input);
    CHECK(decode_strict(Encoding::kUtf16Be, swapped_pairs(input)) == utf16_le);

    // iso-8859-1 reads every input; windows-1252 all but those with one of its five
    // undefined bytes, and the same text where no byte is in 80-9F.
    const std::optional<std::string>& windows_1252 = decoded[6];
    const std::optional<std::string>& iso_8859_1 = decoded[7];
    CHECK(iso_8859_1.has_value());
    CHECK(windows_1252.has_value() ==
          (input.find_first_of("\x81\x8D\x8F\x90\x9D") == std::string_view::npos));
    bool has_c1 = false;
    for (unsigned char byte : input) has_c1 = has_c1 || (byte >= 0x80 && byte < 0xA0);
    if (!has_c1) CHECK(windows_1252 == iso_8859_1);

    // A UTF-16 byte-order mark: no part of a file's text, and never utf-8, shift_jis or
    // euc-jp (cp932 reads both marks).
    if (const std::optional<Encoding> marked = vantrel::utf16_by_mark(input)) {
        CHECK(!utf8 && !shift_jis && !decoded[3]);
        CHECK(vantrel::decode_file(*marked, input) ==
              decode_strict(*marked, input.substr(vantrel::kUtf16MarkSize)));
    } else {
        CHECK(vantrel::decode_file(Encoding::kUtf16Le, input) == utf16_le);
    }
    return 0;
}
