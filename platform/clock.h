// The local clock and the formatting of local times, read through one seam
// so that callers can be handed a fixed time in tests.
#ifndef VANTREL_PLATFORM_CLOCK_H_
#define VANTREL_PLATFORM_CLOCK_H_

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

using TimePoint = std::chrono::system_clock::time_point;

class Clock {
  public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

// The real clock.
const Clock& system_clock();

// A clock that always reads the time it was given.
class FixedClock : public Clock {
  public:
    explicit FixedClock(TimePoint time) : time_(time) {}
    TimePoint now() const override { return time_; }
    void set(TimePoint time) { time_ = time; }

  private:
    TimePoint time_;
};

// `time` as local time in strftime notation, e.g. "%y%m%d%H%M%S".
std::string format_local_time(TimePoint time, const char* format);

// Reads `text` as a local time in strptime notation (the fields %Y %y %m %d
// %H %M %S and %%, each with all its digits); the whole text must match.
std::optional<TimePoint> parse_local_time(std::string_view text, const char* format);

// `seconds` since the epoch as a UTC time in ISO 8601, e.g.
// "2026-12-15T09:30:00Z".
std::string format_utc_iso8601(int64_t seconds);

// Seconds since the epoch, with the fraction.
double to_seconds(TimePoint time);

// The local calendar time of `seconds`: the platform's thread-safe localtime.
std::tm local_calendar(std::time_t seconds);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_CLOCK_H_
