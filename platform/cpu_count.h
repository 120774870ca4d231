// How many processors this process may run on: work is only handed to a
// second thread where a second processor can take it.
#ifndef VANTREL_PLATFORM_CPU_COUNT_H_
#define VANTREL_PLATFORM_CPU_COUNT_H_

namespace vantrel {

// The processors of the process's affinity (taskset, a job's limits), at
// least 1.
unsigned usable_cpu_count();

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_CPU_COUNT_H_
