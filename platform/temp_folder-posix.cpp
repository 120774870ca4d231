// The temporary folder on POSIX systems.
#include "platform/temp_folder.h"

#include <cstdlib>

namespace vantrel {

std::string temp_folder() {
    const char* dir = std::getenv("TMPDIR");
    if (dir != nullptr && *dir != '\0') return dir;
    return "/tmp";
}

}  // namespace vantrel
