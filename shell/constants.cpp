// The program's fixed values live in the header; this unit keeps one
// out-of-line definition so that the constants have a home in the library.
#include "shell/constants.h"

namespace vantrel {
static_assert(toolname == "vantrel");
}  // namespace vantrel
