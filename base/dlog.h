// The diagnostic log: one line per call, appended to a file in the user's
// own log folder and rotated to a previous-log file after 1,000 lines.
// Launches share the file under its lock; within a process, each log's lines
// are written one at a time under its mutex.
//
// Who may call what: any thread may call dlog() and DiagnosticLog::write at
// any time, each line whole. A HeldLog belongs to one thread at a time: the
// worker that holds it (HoldLog, on that worker only) fills it, and once the
// work is handed over (joined, or passed through a synchronised queue) the
// thread that uses the work writes it. A HoldLog acts only on the thread
// that made it.
#ifndef VANTREL_BASE_DLOG_H_
#define VANTREL_BASE_DLOG_H_

#include <cstdint>
#include <mutex>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/file_io.h"

namespace vantrel {

// One log's state: where its files are and how many lines it holds.
class DiagnosticLog {
  public:
    // `folder` empty means: ask the platform at the first call.
    DiagnosticLog(const Clock& clock, std::string folder = "");

    DiagnosticLog(const DiagnosticLog&) = delete;
    DiagnosticLog& operator=(const DiagnosticLog&) = delete;

    // Writes "%y/%m/%d %H:%M:%S, NNNN, message", with the message's control
    // characters escaped (escape_control_characters), so that no text in it
    // makes a line of its own. Never fails towards the caller; safe from any
    // thread, one line at a time.
    void write(std::string_view message, unsigned line);

    std::string log_path() const;
    std::string old_log_path() const;
    long line_count() const;

    static constexpr long kMaxLines = 1000;
    // 1,000 of this program's lines take far less than this: a larger log
    // counts as full unread, so that no run reads more of it than this.
    static constexpr uint64_t lmax_bytes = 16 * 1024 * 1024;

  private:
    void first_use();

    // Held for each line written, and while the state below is read.
    mutable std::mutex mutex_;
    const Clock& clock_;
    std::string folder_;
    std::string log_path_;
    std::string old_log_path_;
    long line_count_ = -1;
    // The log file as this process last left it: while it is still so, no
    // other launch wrote to it and `line_count_` holds.
    struct Seen {
        NodeId id;
        uint64_t size;
    };
    std::optional<Seen> seen_;
};

// The process's log.
DiagnosticLog& process_log();

// Logs `message` (which starts with its level, "-, ", "w, " or "e, ") with
// the source line of the call: into the calling thread's HeldLog while a
// HoldLog holds it, else into the process's log.
void dlog(std::string_view message,
          std::source_location location = std::source_location::current());

// Log lines held back: work done ahead on a worker logs into one of these,
// and the thread that uses the work writes them where the work is used, so
// that the log reads as if it had been done there.
class HeldLog {
  public:
    // Writes the lines held, in order, with their source lines.
    void write() const;

  private:
    friend void dlog(std::string_view, std::source_location);
    friend class HoldLog;
    std::vector<std::pair<std::string, std::source_location>> lines_;
};

// While one exists, the calling thread's dlog() lines go to `held`.
class HoldLog {
  public:
    explicit HoldLog(HeldLog* held);
    ~HoldLog();
    HoldLog(const HoldLog&) = delete;
    HoldLog& operator=(const HoldLog&) = delete;

  private:
    HeldLog* previous_;
};

}  // namespace vantrel

#endif  // VANTREL_BASE_DLOG_H_
