// The allocator on Windows: the C runtime's heap has no threshold to pin;
// nothing is set.
#include "platform/allocator_tuning.h"

namespace vantrel {

void tune_allocator_for_many_sheets() {}

}  // namespace vantrel
