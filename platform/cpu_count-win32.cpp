// The process's affinity mask (its processor group's processors).
#include <windows.h>

#include <bit>

#include "platform/cpu_count.h"

namespace vantrel {

unsigned usable_cpu_count() {
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
    }
    return 1;
}

}  // namespace vantrel
