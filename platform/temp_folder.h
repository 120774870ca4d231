// The current user's temporary folder.
#ifndef VANTREL_PLATFORM_TEMP_FOLDER_H_
#define VANTREL_PLATFORM_TEMP_FOLDER_H_

#include <string>

namespace vantrel {

// $TMPDIR when set and not empty, else /tmp (the platform's usual answer).
std::string temp_folder();

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_TEMP_FOLDER_H_
