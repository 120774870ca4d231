// The log's folder on POSIX: the user's state folder, made when missing.
#include "platform/log_folder.h"
#include "platform/state_folder-posix.h"

namespace vantrel {

std::string log_folder() {
    std::string folder = state_folder();
    // A folder that cannot be made leaves the log unopened, line by line.
    if (!folder.empty()) make_private_folders(folder);
    return folder;
}

}  // namespace vantrel
