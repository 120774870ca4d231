// Default report names and paths, and claiming a free one atomically.
#include "shell/report_path.h"

#include <cerrno>
#include <iostream>

#include "platform/file_io.h"
#include "platform/path_display.h"
#include "report/report.h"
#include "shell/constants.h"

namespace vantrel {

// Local time to the second with a two-digit year: 2024-12-01 12:00:05 gives 241201120005 before
// the tool's name. Two runs within one second get the same name, which claim_report_path sorts
// out.
std::string default_report_name(TimePoint time) {
    return format_local_time(time, "%y%m%d%H%M%S") + "_" + std::string(toolname) + "_result.xlsx";
}

std::string default_report_path(std::string_view left_path, TimePoint time) {
    std::string folder = folder_part(left_path);
    // Without this a left path with no folder part would give "/" plus the name, a file in the
    // root folder.
    if (folder.empty()) folder = ".";
    return folder + "/" + default_report_name(time);
}

// Tries the path itself, then numbered names up to _9999: for out.xlsx the second try is
// out_2.xlsx. A claimed path exists as a file from then on, so the caller must fill it or release
// it.
ClaimedPath claim_report_path(const std::string& path) {
    constexpr std::string_view kExtension = ".xlsx";
    std::string stem = path;
    if (stem.size() >= kExtension.size() &&
        stem.compare(stem.size() - kExtension.size(), kExtension.size(), kExtension) == 0) {
        stem.resize(stem.size() - kExtension.size());
    }
    for (int n = 1; n < 10000; ++n) {
        std::string candidate =
            n == 1 ? path : stem + "_" + std::to_string(n) + std::string(kExtension);
        if (create_exclusive(candidate)) return {candidate, true};
        // Only a name already taken is worth another try; a different error ends the search. errno
        // is read right after the failed call, before anything can change it.
        if (errno != EEXIST) break;
    }
    // Unclaimed, the path goes back as it was given, and report_next_to_left still tries to write
    // there.
    return {path, false};
}

void release_report_path(const ClaimedPath& claim) {
    if (!claim.claimed) return;
    std::optional<unsigned long long> size = file_size(claim.path);
    // Removes the file only while it is still empty; one with content, or whose size cannot be
    // read, stays.
    if (size && *size == 0) remove_file(claim.path);
}

ReportOutcome report_next_to_left(const std::string& left, const std::string& right,
                                  TimePoint now) {
    ClaimedPath claim = claim_report_path(default_report_path(left, now));
    ReportOutcome outcome = kv_text_diff(claim.path, left, right);
    if (!outcome.saved) release_report_path(claim);
    return outcome;
}

int exit_status_for(const ReportOutcome& outcome) {
    if (outcome.saved) return 0;
    std::cerr << outcome.text << ": " << outcome.path << std::endl;
    return 1;
}

}  // namespace vantrel
