// The current user's temporary folder.
#ifndef VANTREL_PLATFORM_TEMP_FOLDER_H_
#define VANTREL_PLATFORM_TEMP_FOLDER_H_

#include <string>

namespace vantrel {

// $TMPDIR when set and not empty, else /tmp (the platform's usual answer).
std::string temp_folder();

// The temporary folder as a library with narrow-character file calls needs
// it (the workbook library's spill files): on Windows its short name, in the
// ANSI code page, when the long one holds characters the code page lacks;
// the same as temp_folder() elsewhere.
std::string temp_folder_for_narrow_calls();

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_TEMP_FOLDER_H_
