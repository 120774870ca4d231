// Warnings about the two paths given to compare: one that is not there, or
// not of the other's kind, leaves only a "比較失敗" row in the report, which
// a launch from a terminal or a script would otherwise never hear of.
#ifndef VANTREL_SHELL_INPUT_WARNINGS_H_
#define VANTREL_SHELL_INPUT_WARNINGS_H_

#include <string>
#include <vector>

#include "shell/standard_error.h"

namespace vantrel {

// One text per path that is missing or neither a file nor a folder, else,
// for a file paired with a folder, one for the right path, e.g.
// "typo.txt: No such file or folder (its row says 比較失敗)". Decided from
// the paths as they are now: call it before the report is written, which may
// create one of them. Paths are shown as the platform shows them, with their
// control characters escaped (printable_text).
std::vector<std::string> input_warnings(const std::string& left, const std::string& right);

// Each warning as a line "vantrel: warning: TEXT" on standard error and
// "w, TEXT" in the log.
void tell_input_warnings(const std::vector<std::string>& warnings, const StandardError& err);

}  // namespace vantrel

#endif  // VANTREL_SHELL_INPUT_WARNINGS_H_
