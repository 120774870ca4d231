// The process's environment variables, as text the program holds (UTF-8).
#ifndef VANTREL_PLATFORM_ENVIRONMENT_H_
#define VANTREL_PLATFORM_ENVIRONMENT_H_

#include <optional>
#include <string>

namespace vantrel {

// The value of the environment variable `name` in UTF-8 (on Windows read
// through the wide API, so that names in any script arrive whole); nothing
// when it is not set.
std::optional<std::string> environment_variable(const char* name);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_ENVIRONMENT_H_
