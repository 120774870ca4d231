// The allocator's large-block threshold on glibc: pinned at its starting
// value, 128 KiB. Left alone, glibc raises it whenever a mapped block is
// freed (a vector of 10,000 names that grew, say), and from then on every
// sheet's row array is carved from the heap and cleared page by page.
#include <malloc.h>

#include "platform/allocator_tuning.h"

namespace vantrel {

void tune_allocator_for_many_sheets() { mallopt(M_MMAP_THRESHOLD, 128 * 1024); }

}  // namespace vantrel
