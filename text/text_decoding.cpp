// Strict utf-8, shift_jis, cp932, euc-jp, UTF-16, windows-1252 and iso-8859-1
// decoders producing UTF-8 text.
#include "text/text_decoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "text/text_decoding_tables.h"
#include "text/utf8.h"

namespace vantrel {
namespace {

namespace tables = decoding_tables;

using Byte = unsigned char;

// Number of bytes below 0x80 at the start of [p, end).
size_t ascii_run(const Byte* p, const Byte* end) {
    return ascii_prefix_length(
        std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p)));
}

// Appends UTF-8 through a raw pointer. Capacity for the expected size is reserved up
// front, but the string is lengthened (and so zero-filled and paged in) only a chunk
// ahead of the writes, which keeps the fill in cache and the untouched rest unpaged.
class Utf8Writer {
  public:
    // A pair becomes three bytes, so mostly double-byte text grows by about half.
    explicit Utf8Writer(size_t input_size) { text_.reserve(input_size + input_size / 2); }

    // Copies the ASCII bytes from `p` on; returns where they end.
    const Byte* append_ascii_run(const Byte* p, const Byte* end) {
        const size_t n = ascii_run(p, end);
        make_room(n);
        std::memcpy(text_.data() + size_, p, n);
        size_ += n;
        return p + n;
    }

    void append(uint16_t c) {
        make_room(3);
        char* out = text_.data() + size_;
        if (c < 0x80) {
            out[0] = static_cast<char>(c);
            size_ += 1;
        } else if (c < 0x800) {
            out[0] = static_cast<char>(0xC0 | (c >> 6));
            out[1] = static_cast<char>(0x80 | (c & 0x3F));
            size_ += 2;
        } else {
            out[0] = static_cast<char>(0xE0 | (c >> 12));
            out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[2] = static_cast<char>(0x80 | (c & 0x3F));
            size_ += 3;
        }
    }

    // A character above U+FFFF: four bytes.
    void append_supplementary(uint32_t c) {
        make_room(4);
        char* out = text_.data() + size_;
        out[0] = static_cast<char>(0xF0 | (c >> 18));
        out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (c & 0x3F));
        size_ += 4;
    }

    std::string take() && {
        text_.resize(size_);
        return std::move(text_);
    }

  private:
    static constexpr size_t kChunk = 64 * 1024;

    void make_room(size_t n) {
        if (text_.size() - size_ < n) text_.resize(std::max(size_ + n, text_.size() + kChunk));
    }

    std::string text_;
    size_t size_ = 0;  // bytes written; text_.size() is how far the string is lengthened
};

// Column of a shift_jis trail byte (40-7E, 80-FC) in a kDoubleByte row, or -1.
int trail_column(Byte b) {
    if (b < 0x40 || b > 0xFC || b == 0x7F) return -1;
    return b < 0x80 ? b - 0x40 : b - 0x41;
}

bool is_jis_byte(Byte b) { return b >= 0xA1 && b <= 0xFE; }

// shift_jis and cp932: bytes are characters by themselves or lead a pair, as the
// tables say. Both map every byte below 0x80 to itself.
std::optional<std::string> decode_double_byte(std::string_view bytes, const uint16_t* single,
                                              const uint8_t* lead_row) {
    const Byte* p = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* const end = p + bytes.size();
    Utf8Writer out(bytes.size());
    while (p != end) {
        if (*p < 0x80) {
            p = out.append_ascii_run(p, end);
            continue;
        }
        if (const uint16_t c = single[*p]; c != tables::kNoChar) {
            out.append(c);
            p += 1;
            continue;
        }
        const uint8_t row = lead_row[*p];
        if (row == tables::kNoRow || end - p < 2) return std::nullopt;
        const int column = trail_column(p[1]);
        if (column < 0) return std::nullopt;
        const uint16_t c = tables::kDoubleByte[row][column];
        if (c == 0) return std::nullopt;
        out.append(c);
        p += 2;
    }
    return std::move(out).take();
}

// euc-jp: ASCII; 8E + A1-DF half-width katakana; 8F + two A1-FE bytes JIS X 0212;
// two A1-FE bytes JIS X 0208, looked up as the shift_jis pair of the same character.
std::optional<std::string> decode_euc_jp(std::string_view bytes) {
    const Byte* p = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* const end = p + bytes.size();
    Utf8Writer out(bytes.size());
    while (p != end) {
        if (*p < 0x80) {
            p = out.append_ascii_run(p, end);
            continue;
        }
        const Byte lead = *p;
        uint16_t c = 0;
        if (lead == 0x8E) {
            if (end - p < 2 || p[1] < 0xA1 || p[1] > 0xDF) return std::nullopt;
            c = static_cast<uint16_t>(0xFF61 + (p[1] - 0xA1));
            p += 2;
        } else if (lead == 0x8F) {
            if (end - p < 3 || !is_jis_byte(p[2])) return std::nullopt;
            const uint8_t row = tables::kJisX0212LeadRow[p[1]];
            if (row == tables::kNoRow) return std::nullopt;
            c = tables::kJisX0212[row][p[2] - 0xA1];
            p += 3;
        } else if (is_jis_byte(lead)) {
            if (end - p < 2 || !is_jis_byte(p[1])) return std::nullopt;
            const int jis_row = lead - 0xA1;
            const int sjis_lead = jis_row / 2 + (jis_row < 62 ? 0x81 : 0xC1);
            const uint8_t row = tables::kShiftJisLeadRow[sjis_lead];
            if (row == tables::kNoRow) return std::nullopt;
            c = tables::kDoubleByte[row][(jis_row % 2) * tables::kJisColumns + (p[1] - 0xA1)];
            p += 2;
        } else {
            return std::nullopt;
        }
        if (c == 0) return std::nullopt;
        out.append(c);
    }
    return std::move(out).take();
}

// windows-1252 (`c1` its characters for 80-9F) and iso-8859-1 (`c1` null): each
// byte is one character, U+00XX but for those of 80-9F that `c1` gives.
std::optional<std::string> decode_single_byte(std::string_view bytes, const uint16_t* c1) {
    const Byte* p = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* const end = p + bytes.size();
    Utf8Writer out(bytes.size());
    while (p != end) {
        if (*p < 0x80) {
            p = out.append_ascii_run(p, end);
            continue;
        }
        uint16_t c = *p;
        if (c1 != nullptr && c < 0xA0) {
            c = c1[c - 0x80];
            if (c == tables::kNoChar) return std::nullopt;
        }
        out.append(c);
        p += 1;
    }
    return std::move(out).take();
}

// UTF-16: two-byte units in the given byte order. A high surrogate (D800-DBFF)
// and the low one (DC00-DFFF) that must follow it make one character above U+FFFF;
// neither stands alone.
std::optional<std::string> decode_utf16(std::string_view bytes, bool big_endian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    const Byte* p = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* const end = p + bytes.size();
    auto unit_at = [big_endian](const Byte* q) {
        return static_cast<uint16_t>(big_endian ? q[0] << 8 | q[1] : q[1] << 8 | q[0]);
    };
    Utf8Writer out(bytes.size());
    while (p != end) {
        const uint16_t unit = unit_at(p);
        p += 2;
        if (unit < 0xD800 || unit > 0xDFFF) {
            out.append(unit);
            continue;
        }
        if (unit > 0xDBFF || p == end) return std::nullopt;
        const uint16_t low = unit_at(p);
        if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
        p += 2;
        out.append_supplementary(0x10000 + ((unit - 0xD800u) << 10) + (low - 0xDC00u));
    }
    return std::move(out).take();
}

}  // namespace

std::string_view encoding_name(Encoding encoding) {
    switch (encoding) {
        case Encoding::kUtf8:
            return "utf-8";
        case Encoding::kShiftJis:
            return "shift_jis";
        case Encoding::kCp932:
            return "cp932";
        case Encoding::kEucJp:
            return "euc-jp";
        case Encoding::kUtf16Le:
            return "utf-16-le";
        case Encoding::kUtf16Be:
            return "utf-16-be";
        case Encoding::kWindows1252:
            return "windows-1252";
        case Encoding::kIso8859_1:
            return "iso-8859-1";
    }
    return "unknown";
}

std::optional<std::string> decode_strict(Encoding encoding, std::string_view bytes) {
    switch (encoding) {
        case Encoding::kUtf8:
            if (!is_valid_utf8(bytes)) return std::nullopt;
            return std::string(bytes);
        case Encoding::kShiftJis:
            return decode_double_byte(bytes, tables::kShiftJisSingle, tables::kShiftJisLeadRow);
        case Encoding::kCp932:
            return decode_double_byte(bytes, tables::kCp932Single, tables::kCp932LeadRow);
        case Encoding::kEucJp:
            return decode_euc_jp(bytes);
        case Encoding::kUtf16Le:
            return decode_utf16(bytes, false);
        case Encoding::kUtf16Be:
            return decode_utf16(bytes, true);
        case Encoding::kWindows1252:
            return decode_single_byte(bytes, tables::kWindows1252C1);
        case Encoding::kIso8859_1:
            return decode_single_byte(bytes, nullptr);
    }
    return std::nullopt;
}

std::optional<Encoding> utf16_by_mark(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return Encoding::kUtf16Le;
    if (bytes.starts_with("\xFE\xFF")) return Encoding::kUtf16Be;
    return std::nullopt;
}

bool is_utf16(Encoding encoding) {
    return encoding == Encoding::kUtf16Le || encoding == Encoding::kUtf16Be;
}

std::optional<std::string> decode_file(Encoding encoding, std::string_view bytes) {
    if (is_utf16(encoding) && utf16_by_mark(bytes) == encoding) bytes.remove_prefix(kUtf16MarkSize);
    return decode_strict(encoding, bytes);
}

}  // namespace vantrel
