// Launch pairing: a launch with one path leaves it, with the launch time, in
// the user store; a second one-path launch within 30 seconds compares that
// path (left) with its own (right).
#ifndef VANTREL_PAIRING_PAIRING_H_
#define VANTREL_PAIRING_PAIRING_H_

#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/error.h"

namespace vantrel {

// How far apart two launches may be, in seconds, and still pair.
inline constexpr double pairing_window_seconds = 30;

// The form of the launch time in a stored value "time,path".
inline constexpr const char* pairing_time_format = "%Y-%m-%d %H:%M:%S";

// The path that waits in the store for this launch ("" when none does), after
// storing the clock's time and `arg` in its place. The read and the write are
// one exchange that no other launch can split. Nothing when the store cannot
// be used (it cannot be read, though it exists, or cannot be written; logged,
// and `error` says why): a store that cannot be read is not written.
std::optional<std::string> exchange_waiting_path(const std::string& arg,
                                               const Clock& clock = system_clock(),
                                               Error* error = nullptr);

// Stores `value`; a failure is logged and gives false.
bool store_pairing_value(const std::string& value);

// The stored value; nothing when none could be read (logged).
std::optional<std::string> read_pairing_value();

}  // namespace vantrel

#endif  // VANTREL_PAIRING_PAIRING_H_
