// The affinity mask through sched_getaffinity().
#include <sched.h>
#include <unistd.h>

#include "platform/cpu_count.h"

namespace vantrel {

// Counts the CPUs in the affinity mask, or those online when the mask cannot be read, and never
// answers less than 1.
unsigned usable_cpu_count() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        int count = CPU_COUNT(&set);
        return count > 0 ? static_cast<unsigned>(count) : 1;
    }
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<unsigned>(online) : 1;
}

}  // namespace vantrel
