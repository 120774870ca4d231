// How many files the process may hold open at once.
#ifndef VANTREL_PLATFORM_OPEN_FILE_LIMIT_H_
#define VANTREL_PLATFORM_OPEN_FILE_LIMIT_H_

#include <cstddef>

namespace vantrel {

// Raises the limit as far as the system lets this process raise it: the
// workbook library keeps one file open per sheet until the save. Call once at
// start.
void raise_open_file_limit();

// How many files the process may hold open at once now.
size_t open_file_limit();

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_OPEN_FILE_LIMIT_H_
