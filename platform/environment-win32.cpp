// Environment variables on Windows: the wide environment, in UTF-8 (the
// narrow one is in the ANSI code page, which may lack a name's characters).
#include <cstdlib>

#include "platform/environment.h"
#include "platform/wide_text-win32.h"

namespace vantrel {

std::optional<std::string> environment_variable(const char* name) {
    const wchar_t* value = _wgetenv(widen(name).c_str());
    if (value == nullptr) return std::nullopt;
    return narrow(value);
}

}  // namespace vantrel
