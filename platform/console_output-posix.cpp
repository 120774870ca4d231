// Console output on POSIX: the standard streams are already where they belong.
#include "platform/console_output.h"

namespace vantrel {

void connect_console_output() {}

}  // namespace vantrel
