// The local calendar on POSIX: the thread-safe localtime_r.
#include <time.h>

#include "platform/clock.h"

namespace vantrel {

std::tm local_calendar(std::time_t seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace vantrel
