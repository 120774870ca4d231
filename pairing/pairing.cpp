// Launch pairing through the user store: the exchange of the waiting path.
#include "pairing/pairing.h"

#include <cmath>

#include "base/constants.h"
#include "base/dlog.h"
#include "platform/user_store.h"
#include "text/utf8.h"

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

std::optional<std::string> read_pairing_value() {
    Error error;
    std::optional<std::string> value = read_user_value(&error);
    if (!value) dlog(error.not_found ? "w, FileNotFoundError" : "e, " + error.text);
    return value;
}

bool store_pairing_value(const std::string& value) {
    Error error;
    if (write_user_value(value, &error)) return true;
    dlog("e, " + error.text);
    return false;
}

std::optional<std::string> exchange_waiting_path(const std::string& arg, const Clock& clock,
                                               Error* error) {
    // Without the lock (store folder unusable, or a holder that does not let
    // go) the exchange still runs, only no longer shielded from other launches.
    UserStoreLock lock;
    std::string result;
    TimePoint now = clock.now();  // one reading: for the window and for the stored time
    Error read_error;
    std::optional<std::string> value = read_user_value(&read_error);
    if (value) {
        result = waiting_path(*value, now);
    } else if (read_error.not_found) {
        dlog("w, FileNotFoundError");
    } else {
        // Written over, a value that may hold a waiting path would be lost unseen.
        dlog("e, " + read_error.text);
        if (error != nullptr) *error = read_error;
        return std::nullopt;
    }
    Error write_error;
    if (!write_user_value(format_local_time(now, pairing_time_format) + "," + arg, &write_error)) {
        dlog("e, " + write_error.text);
        if (error != nullptr) *error = write_error;
        return std::nullopt;
    }
    return result;
}

}  // namespace vantrel
