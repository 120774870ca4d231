// The library's allocations on Windows: not watched. The C runtime's
// malloc is imported from a DLL there, and the linker's --wrap does not
// reach imported functions; the library's calls go to it directly.
#include "xlsx/library_memory.h"

namespace vantrel {

bool library_allocations_watched() { return false; }

}  // namespace vantrel
