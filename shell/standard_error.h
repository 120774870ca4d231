// Standard error as a way in without the window writes to it: the stream,
// and whether a person watches it on a terminal (where the progress line and
// the lines for people only show).
#ifndef VANTREL_SHELL_STANDARD_ERROR_H_
#define VANTREL_SHELL_STANDARD_ERROR_H_

#include <iostream>
#include <ostream>

#include "platform/console_output.h"

namespace vantrel {

struct StandardError {
    std::ostream& stream;
    bool terminal;  // a terminal shows it, not a file, a pipe or nothing
};

// The process's standard error, a terminal when standard_error_is_terminal().
inline StandardError process_standard_error() {
    return {std::cerr, standard_error_is_terminal()};
}

}  // namespace vantrel

#endif  // VANTREL_SHELL_STANDARD_ERROR_H_
