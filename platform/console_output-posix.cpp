// Console output on POSIX: the standard streams are already where they
// belong; the desktop entry names itself in the environment.
#include <stdlib.h>

#include <cstring>

#include "platform/console_output.h"

namespace vantrel {

void connect_console_output() {}

bool started_from_desktop() {
    const char* from = getenv("VANTREL_LAUNCHED_FROM");
    return from != nullptr && std::strcmp(from, "desktop") == 0;
}

}  // namespace vantrel
