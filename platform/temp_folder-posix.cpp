// The temporary folder on POSIX systems.
#include <cstdlib>

#include "platform/temp_folder.h"

namespace vantrel {

std::string temp_folder() {
    const char* dir = std::getenv("TMPDIR");
    if (dir != nullptr && *dir != '\0') return dir;
    return "/tmp";
}

std::string temp_folder_for_narrow_calls() { return temp_folder(); }

}  // namespace vantrel
