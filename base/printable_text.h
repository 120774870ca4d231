// Text made safe to write where a person or a program reads it line by line
// (the log, standard error): control characters written as escapes.
#ifndef VANTREL_BASE_PRINTABLE_TEXT_H_
#define VANTREL_BASE_PRINTABLE_TEXT_H_

#include <string>
#include <string_view>

namespace vantrel {

// `text` with every control character written as an escape, so that a file
// name can neither start a line of its own nor send a terminal a command:
// "\n", "\r" and "\t" for those three, "\xHH" (upper-case hex) for the other
// C0 controls and DEL, "\u0080" to "\u009F" for the C1 controls. Bytes that
// are not UTF-8 are left as they are, and so is everything else.
std::string escape_control_characters(std::string_view text);

// `text` as standard error shows it: its control characters escaped as above
// and its bytes that are not UTF-8 as "\xHH" (escape_invalid_utf8).
std::string printable_text(std::string_view text);

}  // namespace vantrel

#endif  // VANTREL_BASE_PRINTABLE_TEXT_H_
