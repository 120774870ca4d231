// Strict decoders for the encodings a compared text file may be stored in.
// Each call decodes a whole buffer or fails; there is no partial output.
#ifndef VANTREL_TEXT_TEXT_DECODING_H_
#define VANTREL_TEXT_TEXT_DECODING_H_

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

enum class Encoding { kUtf8, kShiftJis, kCp932, kEucJp };

// The encoding's name as the log shows it: "utf-8", "shift_jis", "cp932", "euc-jp".
std::string_view encoding_name(Encoding encoding);

// Decodes all of `bytes` to UTF-8 text, or returns nothing when any byte
// sequence is not valid in `encoding` (truncated, bad trail byte, unassigned).
std::optional<std::string> decode_strict(Encoding encoding, std::string_view bytes);

}  // namespace vantrel

#endif  // VANTREL_TEXT_TEXT_DECODING_H_
