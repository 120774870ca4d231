// The local clock and local times: formatting with strftime over the
// platform's local calendar, and a reader for the strptime fields the
// program uses (not every C runtime has strptime).
#include "platform/clock.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace vantrel {
namespace {

// Turns clock readings into text and back. Local text goes through local_calendar and strftime
// after the time is floored to a whole second, so parsing it again gives a time without the
// fraction. The parser walks format and text side by side, collects the fields in a tm and leaves
// the time zone to mktime. UTC text is worked out by chrono arithmetic alone, without the local
// calendar.
class SystemClock : public Clock {
  public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

// Reads exactly `digits` decimal digits at text[at].
bool read_number(std::string_view text, size_t& at, int digits, int* value) {
    // The position moves only after all digits have been read, so a failed read leaves it and the
    // value untouched.
    if (at + static_cast<size_t>(digits) > text.size()) return false;
    int n = 0;
    for (int i = 0; i < digits; ++i) {
        char c = text[at + static_cast<size_t>(i)];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        n = n * 10 + (c - '0');
    }
    at += static_cast<size_t>(digits);
    *value = n;
    return true;
}

}  // namespace

const Clock& system_clock() {
    // Built on first use and kept until the program ends, so callers may hold the reference.
    static const SystemClock clock;
    return clock;
}

std::string format_local_time(TimePoint time, const char* format) {
    // Flooring fixes the direction for times before the epoch too: -0.5 s becomes -1, not 0.
    std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm local = local_calendar(seconds);
    char buffer[128];
    // strftime returns 0 when the text and its NUL do not fit the buffer, and the result is then
    // empty.
    size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

std::string format_utc_iso8601(int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds time{std::chrono::seconds(seconds)};
    // Flooring keeps the time of day from going negative: -1 s falls on 1969-12-31 at 23:59:59.
    const sys_days day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss<std::chrono::seconds> clock(time - day);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()));
    return buffer;
}

std::optional<TimePoint> parse_local_time(std::string_view text, const char* format) {
    struct tm local {};
    size_t at = 0;
    for (const char* f = format; *f != '\0'; ++f) {
        if (*f != '%') {
            if (at >= text.size() || text[at] != *f) return std::nullopt;
            ++at;
            continue;
        }
        int value = 0;
        bool ok = true;
        // A format that ends in a lone % reaches its NUL here and returns through the default
        // case, before the loop could step past the end.
        switch (*++f) {
            case 'Y':
                ok = read_number(text, at, 4, &value);
                local.tm_year = value - 1900;
                break;
            case 'y':
                ok = read_number(text, at, 2, &value);
                // Two-digit years pivot at 69: 68 gives 2068 and 69 gives 1969.
                local.tm_year = value < 69 ? value + 100 : value;
                break;
            case 'm':
                ok = read_number(text, at, 2, &value) && value >= 1 && value <= 12;
                local.tm_mon = value - 1;
                break;
            case 'd':
                ok = read_number(text, at, 2, &value) && value >= 1 && value <= 31;
                local.tm_mday = value;
                break;
            case 'H':
                ok = read_number(text, at, 2, &value) && value <= 23;
                local.tm_hour = value;
                break;
            case 'M':
                ok = read_number(text, at, 2, &value) && value <= 59;
                local.tm_min = value;
                break;
            case 'S':
                // 60 and 61 leave room for leap seconds; mktime carries them over, so 11:59:60
                // becomes 12:00:00.
                ok = read_number(text, at, 2, &value) && value <= 61;
                local.tm_sec = value;
                break;
            case '%':
                ok = at < text.size() && text[at++] == '%';
                break;
            default:
                return std::nullopt;  // a field the program never reads
        }
        if (!ok) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    // Lets mktime decide whether summer time applies; the zero from initialisation would declare
    // standard time.
    local.tm_isdst = -1;
    time_t seconds = mktime(&local);
    if (seconds == static_cast<time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

double to_seconds(TimePoint time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

}  // namespace vantrel
