// Strict decoders for the encodings a compared text file may be stored in.
// Each call decodes a whole buffer or fails; there is no partial output.
#ifndef VANTREL_TEXT_TEXT_DECODING_H_
#define VANTREL_TEXT_TEXT_DECODING_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

enum class Encoding {
    kUtf8,
    kShiftJis,
    kCp932,
    kEucJp,
    kUtf16Le,
    kUtf16Be,
    kWindows1252,
    kIso8859_1,
};

// The encoding's name as the log shows it: "utf-8", "shift_jis", "cp932", "euc-jp",
// "utf-16-le", "utf-16-be", "windows-1252", "iso-8859-1".
std::string_view encoding_name(Encoding encoding);

// Decodes all of `bytes` to UTF-8 text, or returns nothing when any byte
// sequence is not valid in `encoding` (truncated, bad trail byte, unassigned;
// in UTF-16 an odd byte count or a surrogate without its partner; in
// windows-1252 one of the five bytes it leaves undefined, 81 8D 8F 90 9D).
// iso-8859-1 accepts every byte, 80-9F as the C1 controls U+0080-U+009F. A UTF-16
// byte-order mark among `bytes` decodes as U+FEFF, as any other character.
std::optional<std::string> decode_strict(Encoding encoding, std::string_view bytes);

// A UTF-16 byte-order mark: two bytes, FF FE little-endian or FE FF big-endian.
inline constexpr size_t kUtf16MarkSize = 2;

// The UTF-16 encoding whose byte-order mark opens `bytes`, if one does.
std::optional<Encoding> utf16_by_mark(std::string_view bytes);

// True for kUtf16Le and kUtf16Be.
bool is_utf16(Encoding encoding);

// Decodes a whole file's `bytes` as decode_strict() does, after the byte-order
// mark that opens them when `encoding` is UTF-16 and its mark does: that mark
// is no part of the text. (A UTF-8 mark is, as U+FEFF.)
std::optional<std::string> decode_file(Encoding encoding, std::string_view bytes);

}  // namespace vantrel

#endif  // VANTREL_TEXT_TEXT_DECODING_H_
