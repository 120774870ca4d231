// A folder of the run's own for a library's spill files: whatever the
// library leaves in it, for a moment or because the run was cut short, goes
// with the folder, on an interrupt too.
#ifndef VANTREL_PLATFORM_SPILL_FOLDER_H_
#define VANTREL_PLATFORM_SPILL_FOLDER_H_

#include <string>

#include "platform/interrupt_cleanup.h"

namespace vantrel {

class SpillFolder {
  public:
    // Makes the folder in the temporary folder (temp_folder_for_narrow_calls);
    // where it cannot be made, path() is the temporary folder itself.
    SpillFolder();
    // Removes the folder with the files it holds.
    ~SpillFolder();
    SpillFolder(const SpillFolder&) = delete;
    SpillFolder& operator=(const SpillFolder&) = delete;

    // As the library's narrow-character file calls take it.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool own_ = false;
    RemoveOnInterrupt guard_;
};

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_SPILL_FOLDER_H_
