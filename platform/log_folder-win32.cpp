// The log's folder on Windows: the temporary folder, which is the user's own.
#include "platform/log_folder.h"
#include "platform/temp_folder.h"

namespace vantrel {

std::string log_folder() { return temp_folder(); }

}  // namespace vantrel
