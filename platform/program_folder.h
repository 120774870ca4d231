// Where the running program's file lies.
#ifndef VANTREL_PLATFORM_PROGRAM_FOLDER_H_
#define VANTREL_PLATFORM_PROGRAM_FOLDER_H_

#include <optional>
#include <string>

namespace vantrel {

// The folder that holds the running program, or nothing when the system
// does not say.
std::optional<std::string> program_folder();

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_PROGRAM_FOLDER_H_
