// Local clock and local time formatting on POSIX (localtime_r, strftime, strptime).
#include <time.h>

#include "platform/clock.h"

namespace vantrel {
namespace {

class SystemClock : public Clock {
  public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

}  // namespace

const Clock& system_clock() {
    static const SystemClock clock;
    return clock;
}

std::string format_local_time(TimePoint time, const char* format) {
    time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    struct tm local {};
    localtime_r(&seconds, &local);
    char buffer[128];
    size_t n = strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

std::optional<TimePoint> parse_local_time(std::string_view text, const char* format) {
    std::string copy(text);
    struct tm local {};
    const char* end = strptime(copy.c_str(), format, &local);
    if (end == nullptr || *end != '\0') return std::nullopt;
    local.tm_isdst = -1;
    time_t seconds = mktime(&local);
    if (seconds == static_cast<time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

double to_seconds(TimePoint time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

}  // namespace vantrel
