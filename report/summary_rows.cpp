// The small helpers of the report: the text test, the title filter, counts
// and elapsed time.
#include "report/summary_rows.h"

#include <cmath>
#include <cstdio>

#include "platform/file_io.h"

namespace vantrel {

bool is_text_file(const std::string& path, size_t blocksize) {
    if (path_kind(path) != PathKind::kFile) return false;
    std::optional<std::string> head = read_file_prefix(path, blocksize);
    return head && is_text_head(*head);
}

std::string replace_title_characters(std::string_view text) {
    // One pass gives the same text as replacing the characters one after the
    // other: "_" is none of them, so no replacement makes a new match.
    static constexpr std::string_view kHalfwidthMiddleDot = "\xEF\xBD\xA5";
    static constexpr std::string_view kReplaced = "*:\\/?[]\"-() ";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, kHalfwidthMiddleDot.size()) == kHalfwidthMiddleDot) {
            out += '_';
            i += kHalfwidthMiddleDot.size() - 1;
        } else {
            out += kReplaced.find(text[i]) != std::string_view::npos ? '_' : text[i];
        }
    }
    return out;
}

std::string with_thousands(uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string format_time(double seconds) {
    double minutes = std::floor(seconds / 60);
    double rest = seconds - minutes * 60;
    double hours = std::floor(minutes / 60);
    minutes -= hours * 60;
    char text[64];
    std::snprintf(text, sizeof text, "%.0f:%02.0f:%05.2f", hours, minutes, rest);
    return text;
}

}  // namespace vantrel
