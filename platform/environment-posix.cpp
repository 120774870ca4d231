// Environment variables on Linux: their bytes as they are.
#include <cstdlib>

#include "platform/environment.h"

namespace vantrel {

std::optional<std::string> environment_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return value;
}

}  // namespace vantrel
