// The diagnostic log: open, append one line, close; rotation by line count.
#include "base/dlog.h"

#include <cstdio>

#include "base/constants.h"
#include "base/printable_text.h"
#include "platform/file_io.h"
#include "platform/locked_file.h"
#include "platform/log_folder.h"
#include "platform/path_display.h"
#include "platform/system_text.h"

namespace vantrel {
namespace {

// Lines as a text reader with universal newlines sees them: LF, CR LF and CR
// each end a line; a last line without a break still counts.
long count_lines(const std::string& text) {
    long lines = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lines;
        } else if (text[i] == '\r') {
            ++lines;
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
    }
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') ++lines;
    return lines;
}

}  // namespace

DiagnosticLog::DiagnosticLog(const Clock& clock, std::string folder)
    : clock_(clock), folder_(std::move(folder)) {}

void DiagnosticLog::first_use() {
    line_count_ = 0;
    std::string folder = folder_.empty() ? log_folder() : folder_;
    if (folder.empty()) return;  // no folder for the log: no log
    log_path_ = join_path(folder, std::string(toolname) + ".log");
    old_log_path_ = join_path(folder, std::string(toolname) + "_old.log");
}

std::string DiagnosticLog::log_path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_path_;
}

std::string DiagnosticLog::old_log_path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return old_log_path_;
}

long DiagnosticLog::line_count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return line_count_;
}

void DiagnosticLog::write(std::string_view message, unsigned line) {
    // Threads of this process take turns; other launches, the file's lock below.
    std::lock_guard<std::mutex> lock(mutex_);
    if (line_count_ == -1) first_use();
    if (log_path_.empty()) return;
    char number[16];
    std::snprintf(number, sizeof number, "%04u", line);
    std::string text = format_local_time(clock_.now(), "%y/%m/%d %H:%M:%S");
    text += ", ";
    text += number;
    text += ", ";
    text += escape_control_characters(message);
    // A line that the log's encoding cannot hold is left out.
    std::optional<std::string> line_text = to_system_text(text);
    if (!line_text) return;
    *line_text += system_line_end();
    // Other launches log into the same file: counting, appending and
    // rotating happen under its lock, so that no line is lost and the log
    // rotates once. The count is taken again whenever the file is not as
    // this process left it.
    std::optional<LockedFile> log = LockedFile::open(log_path_);
    if (!log) return;
    if (!(seen_ && log->id() == seen_->id && log->size() == seen_->size)) {
        std::optional<std::string> existing;
        if (log->size() <= lmax_bytes) existing = log->read_all();
        // A file that the platform's text encoding cannot read, or too large
        // to read, is rotated away.
        line_count_ =
            existing && is_system_text(*existing) ? count_lines(*existing) : kMaxLines + 1;
    }
    if (!log->append(*line_text)) {
        seen_.reset();
        return;
    }
    ++line_count_;
    if (line_count_ > kMaxLines) {
        rename_replacing(log_path_, old_log_path_);
        line_count_ = 0;
        seen_.reset();
    } else {
        seen_ = Seen{log->id(), log->size()};
    }
}

DiagnosticLog& process_log() {
    static DiagnosticLog log(system_clock());
    return log;
}

namespace {
thread_local HeldLog* held_log = nullptr;
}  // namespace

void dlog(std::string_view message, std::source_location location) {
    if (held_log != nullptr) {
        held_log->lines_.emplace_back(std::string(message), location);
        return;
    }
    process_log().write(message, static_cast<unsigned>(location.line()));
}

void HeldLog::write() const {
    for (const auto& [message, location] : lines_) dlog(message, location);
}

HoldLog::HoldLog(HeldLog* held) : previous_(held_log) { held_log = held; }

HoldLog::~HoldLog() { held_log = previous_; }

}  // namespace vantrel
