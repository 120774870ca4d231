// Memory for the workbook library's own C code, which does not check every
// allocation it makes: where the linker lets the program stand between the
// library and the allocator (library_memory_wrap-posix.cpp), a failed
// allocation falls back on a reserve set aside for it and is counted, so
// that the report stops with "out of memory" instead of the library writing
// through a null pointer; with the reserve gone too, the process ends as a
// failed save does (status 1, nothing left behind).
//
// Threads: any thread may allocate; the counter is atomic.
#ifndef VANTREL_XLSX_LIBRARY_MEMORY_H_
#define VANTREL_XLSX_LIBRARY_MEMORY_H_

#include <cstddef>
#include <cstdint>

namespace vantrel {

// Whether the library's allocations come through here: false where the
// linker cannot stand between them (library_memory_wrap-win32.cpp).
bool library_allocations_watched();

// How many of the library's allocations have failed in this process.
uint64_t library_allocation_failures();

// Sets the reserve aside unless it is still set aside (a report after one
// that used it).
void reserve_library_memory();

// Called when zlib could not allocate a stream's state for the library's
// zip (its allocations are zlib's own, which the wrappers do not see):
// counts the failure and gives the reserve back, for one more try.
void after_library_stream_failure();

// Called when the allocator refused the library an allocation: counts the
// failure, gives the reserve back to the allocator and calls
// `retry(old, a, b)` (the call that failed, again); ends the process when
// that fails too.
void* after_library_allocation_failure(void* (*retry)(void*, size_t, size_t), void* old, size_t a,
                                       size_t b);

}  // namespace vantrel

#endif  // VANTREL_XLSX_LIBRARY_MEMORY_H_
