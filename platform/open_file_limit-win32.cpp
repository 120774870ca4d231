// The open-file limit on Windows: the C runtime's stream table, 512 by
// default, raised to the most it allows (the workbook library's spill files
// are C streams).
#include <stdio.h>

#include "platform/open_file_limit.h"

namespace vantrel {

void raise_open_file_limit() { _setmaxstdio(8192); }

size_t open_file_limit() { return static_cast<size_t>(_getmaxstdio()); }

}  // namespace vantrel
