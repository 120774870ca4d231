// The encodings a comparison tries on a file, in order: the default list,
// and the list that --encoding names.
#ifndef VANTREL_COMPARE_CHOSEN_ENCODINGS_H_
#define VANTREL_COMPARE_CHOSEN_ENCODINGS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/comparison_options.h"
#include "text/text_decoding.h"

namespace vantrel {

// The encodings tried on a file that no UTF-16 byte-order mark names when
// none are chosen.
inline constexpr Encoding kDefaultEncodings[] = {Encoding::kUtf8, Encoding::kShiftJis,
                                                 Encoding::kCp932, Encoding::kEucJp};

// The encodings --encoding may name, in the order its usage error lists them.
inline constexpr Encoding kChoosableEncodings[] = {Encoding::kUtf8,        Encoding::kShiftJis,
                                                   Encoding::kCp932,       Encoding::kEucJp,
                                                   Encoding::kWindows1252, Encoding::kIso8859_1};

// The encoding that `name` names: encoding_name() of one of
// kChoosableEncodings, or latin-1, latin1 (iso-8859-1) or cp1252
// (windows-1252), in any case. Nothing for any other name.
std::optional<Encoding> choosable_encoding(std::string_view name);

// Sets `options->encodings` to the encodings that `lists` name, each list
// comma-separated (blanks around a name do not count), the lists one after
// the other, each encoding once (at its first place); none when no list is
// given or they name exactly the default list. False when a name is empty
// or unknown; then `problem` says which, e.g. "unknown encoding 'latin9'
// for --encoding (known: utf-8, shift_jis, cp932, euc-jp, windows-1252,
// iso-8859-1)".
bool set_encodings(const std::vector<std::string>& lists, ComparisonOptions* options,
                   std::string* problem);

// The encodings tried, in order, on a file without a UTF-16 byte-order mark
// under `chosen` (ComparisonOptions::encodings): kDefaultEncodings when it
// is empty.
std::vector<Encoding> encodings_in_order(const std::vector<Encoding>& chosen);

}  // namespace vantrel

#endif  // VANTREL_COMPARE_CHOSEN_ENCODINGS_H_
