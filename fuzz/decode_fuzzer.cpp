// libFuzzer target: runs the four strict decoders on arbitrary bytes and checks their invariants.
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

    std::optional<std::string> decoded[4];
    int index = 0;
    for (Encoding encoding :
         {Encoding::kUtf8, Encoding::kShiftJis, Encoding::kCp932, Encoding::kEucJp}) {
        const std::optional<std::string> whole = decode_strict(encoding, input);
        if (whole) {
            CHECK(is_utf8(*whole));
            CHECK(whole->size() <= 3 * size);
        }
        if (is_ascii) CHECK(whole && *whole == input);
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
    return 0;
}
