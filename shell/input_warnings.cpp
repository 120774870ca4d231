// The two paths' kinds, told when they leave a "比較失敗" row.
#include "shell/input_warnings.h"

#include "base/constants.h"
#include "base/dlog.h"
#include "base/printable_text.h"
#include "platform/file_io.h"
#include "platform/path_display.h"

namespace vantrel {
namespace {

// Ends all three warning texts below, so a person reading standard error knows which row to look
// for in the report.
constexpr const char* kRowSays = " (its row says 比較失敗)";

std::string shown(const std::string& path) { return printable_text(display_full_path(path)); }

// Any kind but a folder reads as "a file" here, so a missing or other kind must be ruled out
// before the call, as both_comparable does.
const char* kind_in_words(PathKind kind) {
    return kind == PathKind::kFolder ? "a folder" : "a file";
}

}  // namespace

std::vector<std::string> input_warnings(const std::string& left, const std::string& right) {
    const PathKind left_kind = path_kind(left);
    const PathKind right_kind = path_kind(right);
    std::vector<std::string> warnings;
    // The pairs hold pointers, so the paths are not copied. Left comes before right, which fixes
    // the order of two warnings.
    for (auto [path, kind] : {std::pair{&left, left_kind}, std::pair{&right, right_kind}}) {
        if (kind == PathKind::kMissing) {
            warnings.push_back(shown(*path) + ": No such file or folder" + kRowSays);
        } else if (kind == PathKind::kOther) {
            warnings.push_back(shown(*path) + ": neither a file nor a folder" + kRowSays);
        }
    }
    // A path that is missing or of another kind has its own warning by now; a missing left with a
    // folder on the right gives one warning, not two.
    const bool both_comparable =
        (left_kind == PathKind::kFile || left_kind == PathKind::kFolder) &&
        (right_kind == PathKind::kFile || right_kind == PathKind::kFolder);
    if (both_comparable && left_kind != right_kind) {
        warnings.push_back(shown(right) + ": " + kind_in_words(right_kind) + ", the other path is " +
                           kind_in_words(left_kind) + kRowSays);
    }
    return warnings;
}

void tell_input_warnings(const std::vector<std::string>& warnings, const StandardError& err) {
    for (const std::string& warning : warnings) {
        // Logged without the tool's name, which only the line on standard error carries.
        dlog("w, " + warning);
        err.stream << toolname << ": warning: " << warning << std::endl;
    }
}

}  // namespace vantrel
