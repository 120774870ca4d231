// The progress line, drawn with a carriage return and blanks only, which
// every terminal and console understands.
#include "shell/progress_line.h"

#include <chrono>
#include <utility>


namespace vantrel {
namespace {

// Short runs show nothing: the first line waits this long.
constexpr auto kQuietStart = std::chrono::milliseconds(500);
constexpr auto kInterval = std::chrono::milliseconds(200);

}  // namespace

ProgressLine::ProgressLine(std::function<void(std::string_view)> write, bool terminal)
    : write_(std::move(write)), listening_(terminal) {
    if (!listening_) return;
    const auto start = std::chrono::steady_clock::now();
    listen_to_report_progress(
        [this, start](const ReportProgress& progress) {
            if (progress.done) {
                erase();
            } else if (std::chrono::steady_clock::now() - start >= kQuietStart) {
                show(progress);
            }
        },
        kInterval);
}

ProgressLine::~ProgressLine() {
    if (!listening_) return;
    listen_to_report_progress(nullptr, kInterval);
    erase();
}

void ProgressLine::show(const ReportProgress& progress) {
    const std::string text = progress_text(progress);
    std::string line = "\r" + text;
    if (text.size() < shown_) line += std::string(shown_ - text.size(), ' ') + "\r" + text;
    write_(line);
    shown_ = text.size();
}

void ProgressLine::erase() {
    if (shown_ == 0) return;
    write_("\r" + std::string(shown_, ' ') + "\r");
    shown_ = 0;
}

}  // namespace vantrel
