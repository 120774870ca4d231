// The spill folder over mkdtemp(): 0700, so that no other user reaches the
// files in it. The library creates each spill file and unlinks it a moment
// later; a signal between the two would leave it in a shared folder.
#include <stdlib.h>

#include "platform/path_display.h"
#include "platform/spill_folder.h"
#include "platform/temp_folder.h"

namespace vantrel {

SpillFolder::SpillFolder() : path_(temp_folder_for_narrow_calls()) {
    std::string made = join_path(path_, "vantrel-spill-XXXXXX");
    if (::mkdtemp(made.data()) == nullptr) return;
    path_ = made;
    own_ = true;
    guard_ = RemoveOnInterrupt::folder_with_files(path_);
}

SpillFolder::~SpillFolder() {
    if (own_) remove_folder_for_cleanup(path_.c_str());
}

}  // namespace vantrel
