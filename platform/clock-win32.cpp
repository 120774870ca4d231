// The local calendar on Windows: the C runtime's localtime_s.
#include <time.h>

#include "platform/clock.h"

namespace vantrel {

std::tm local_calendar(std::time_t seconds) {
    std::tm local{};
    localtime_s(&local, &seconds);
    return local;
}

}  // namespace vantrel
