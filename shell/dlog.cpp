// The diagnostic log: open, append one line, close; rotation by line count.
#include "shell/dlog.h"

#include <cstdio>

#include "platform/file_io.h"
#include "platform/temp_folder.h"
#include "platform/utf8.h"
#include "shell/constants.h"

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

std::string join(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

}  // namespace

DiagnosticLog::DiagnosticLog(const Clock& clock, std::string temp_folder)
    : clock_(clock), folder_(std::move(temp_folder)) {}

void DiagnosticLog::first_use() {
    llines_ = 0;
    std::string folder = folder_.empty() ? temp_folder() : folder_;
    lfname1_ = join(folder, std::string(toolname) + ".log");
    lfname2_ = join(folder, std::string(toolname) + "_old.log");
    FileError error;
    std::optional<std::string> text = read_file(lfname1_, &error);
    if (text) {
        // The platform's text encoding here is UTF-8: anything else is unreadable.
        llines_ = is_valid_utf8(*text) ? count_lines(*text) : lmax + 1;
    } else {
        llines_ = error.not_found ? 0 : lmax + 1;
    }
}

void DiagnosticLog::write(std::string_view message, unsigned line) {
    if (llines_ == -1) first_use();
    if (!is_valid_utf8(message)) return;  // not representable in the log's encoding
    char number[16];
    std::snprintf(number, sizeof number, "%04u", line);
    std::string text = format_local_time(clock_.now(), "%y/%m/%d %H:%M:%S");
    text += ", ";
    text += number;
    text += ", ";
    text += message;
    text += '\n';
    if (!append_to_file(lfname1_, text)) return;
    ++llines_;
    if (llines_ > lmax) {
        rename_replacing(lfname1_, lfname2_);
        llines_ = 0;
    }
}

DiagnosticLog& process_log() {
    static DiagnosticLog log(system_clock());
    return log;
}

void dlog(std::string_view message, std::source_location location) {
    process_log().write(message, static_cast<unsigned>(location.line()));
}

}  // namespace vantrel
