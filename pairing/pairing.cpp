// Launch pairing through the user store, and the one-path mode.
#include "pairing/pairing.h"

#include <cmath>

#include "base/dlog.h"
#include "platform/file_io.h"
#include "platform/user_store.h"
#include "platform/utf8.h"
#include "report/report_path.h"

namespace vantrel {
namespace {

// The path of a stored "time,path" value whose time lies within the window
// around `now`; "" for anything else, including values that are not of that
// form at all.
std::string waiting_path(const std::string& value, TimePoint now) {
    // A path holding a NUL or ill-formed UTF-8 is not one this program stored.
    if (!is_valid_utf8(value) || value.find('\0') != std::string::npos) return "";
    size_t comma = value.find(',');
    if (comma == std::string::npos) return "";
    std::string time = value.substr(0, comma);
    std::string path = value.substr(comma + 1);
    if (time.empty() || path.empty()) return "";
    std::optional<TimePoint> stored = parse_local_time(time, pairing_time_format);
    if (!stored) return "";
    if (std::fabs(to_seconds(now) - to_seconds(*stored)) > pairing_window_seconds) return "";
    return path;
}

}  // namespace

std::optional<std::string> kv_reg_greg_value() {
    Error error;
    std::optional<std::string> value = read_user_value(&error);
    if (!value) dlog(error.not_found ? "w, FileNotFoundError" : "e, " + error.text);
    return value;
}

bool kv_reg_sreg_value(const std::string& value) {
    Error error;
    if (write_user_value(value, &error)) return true;
    dlog("e, " + error.text);
    return false;
}

std::string kv_reg_get_pre_args(const std::string& arg, const Clock& clock) {
    // Without the lock (store folder unusable, or a holder that does not let
    // go) the exchange still runs, only no longer shielded from other launches.
    UserStoreLock lock;
    std::string result;
    TimePoint now = clock.now();  // one reading: for the window and for the stored time
    std::optional<std::string> value = kv_reg_greg_value();
    if (value) result = waiting_path(*value, now);
    kv_reg_sreg_value(format_local_time(now, pairing_time_format) + "," + arg);
    return result;
}

int run_one_path_mode(const std::string& path1, const Clock& clock) {
    // Stored absolute: the launch that reads it may run in another folder.
    std::string earlier = kv_reg_get_pre_args(absolute_path(path1), clock);
    if (earlier.empty()) return 0;
    dlog("-, --- start");
    TimePoint now = clock.now();
    ReportOutcome outcome = report_next_to_left(earlier, path1, now);
    // The pair is used up: the next launch starts a new one.
    kv_reg_get_pre_args("", clock);
    return exit_status_for(outcome);
}

}  // namespace vantrel
