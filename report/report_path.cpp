// Default report names and paths, and claiming a free one atomically.
#include "report/report_path.h"

#include "base/constants.h"
#include "platform/file_io.h"
#include "platform/interrupt_cleanup.h"
#include "platform/path_display.h"
#include "report/report.h"

namespace vantrel {

// The name is exact only to the second, so two reports started within the same second get the same
// name; claim_report_path settles that by numbering.
std::string default_report_name(TimePoint time) {
    return format_local_time(time, "%y%m%d%H%M%S") + "_" + std::string(toolname) + "_result.xlsx";
}

std::string default_report_path(std::string_view left_path, TimePoint time) {
    // A bare name such as "a.txt" has no folder part; "." stands in, so the report lands in the
    // current folder.
    std::string folder = folder_part(left_path);
    if (folder.empty()) folder = ".";
    return join_path(folder, default_report_name(time));
}

ClaimedPath claim_report_path(const std::string& path) {
    constexpr std::string_view kExtension = ".xlsx";
    std::string stem = path;
    // The length test has to come first: for a path shorter than the extension the subtraction
    // would wrap around.
    if (stem.size() >= kExtension.size() &&
        stem.compare(stem.size() - kExtension.size(), kExtension.size(), kExtension) == 0) {
        stem.resize(stem.size() - kExtension.size());
    }
    // Tries `path` itself, then "_2" up to "_9999" before the extension: "r.xlsx", "r_2.xlsx",
    // "r_3.xlsx". A taken name moves on to the next number.
    for (int n = 1; n < 10000; ++n) {
        std::string candidate =
            n == 1 ? path : stem + "_" + std::to_string(n) + std::string(kExtension);
        CreateOutcome created = create_exclusive(candidate);
        if (created == CreateOutcome::kCreated) return {candidate, true};
        // Another number would not help here, as when the folder is missing; the plain path goes
        // back unclaimed.
        if (created == CreateOutcome::kFailed) break;
    }
    return {path, false};
}

void release_report_path(const ClaimedPath& claim) {
    // An unclaimed path may name somebody else's file, so it is left alone.
    if (!claim.claimed) return;
    PathInfo info = path_info(claim.path);
    // Only a file that is still empty goes; one that has content stays.
    if (info.kind == PathKind::kFile && info.size == 0) remove_file(claim.path);
}

ReportOutcome report_next_to_left(const std::string& left, const std::string& right, TimePoint now,
                                  const ComparisonOptions& options, const std::string& carry_from) {
    ClaimedPath claim = claim_report_path(default_report_path(left, now));
    // Interrupted before the report fills it, the claimed name goes again.
    RemoveOnInterrupt unfilled;
    if (claim.claimed) unfilled = RemoveOnInterrupt(claim.path, true);
    ReportOutcome outcome =
        claim.claimed ? write_report_into_claim(claim.path, left, right, options, carry_from)
                      : write_report(claim.path, left, right, options, carry_from);
    if (!outcome.saved) release_report_path(claim);
    return outcome;
}

}  // namespace vantrel
