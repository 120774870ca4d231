// The spill folder on Windows: the temporary folder itself. The library
// opens its spill files with _O_TEMPORARY there, so the system deletes each
// one when the process ends, however it ends.
#include "platform/spill_folder.h"
#include "platform/temp_folder.h"

namespace vantrel {

SpillFolder::SpillFolder() : path_(temp_folder_for_narrow_calls()) {}

SpillFolder::~SpillFolder() = default;

}  // namespace vantrel
