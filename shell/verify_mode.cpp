// The verify mode: the record sheet read back, each side examined again and
// compared with what was recorded.
#include "shell/verify_mode.h"

#include <optional>
#include <string>

#include "base/constants.h"
#include "base/printable_text.h"
#include "compare/file_digest.h"
#include "platform/file_io.h"
#include "report/compared_record.h"
#include "report/record_sheet.h"
#include "xlsx/sheet_cells.h"

namespace vantrel {
namespace {

constexpr int kUsageErrorStatus = 2;

enum class SideChange { kNone, kChanged, kVanished, kAppeared };

const char* change_word(SideChange change) {
    switch (change) {
        case SideChange::kChanged:
            return "changed";
        case SideChange::kVanished:
            return "vanished";
        case SideChange::kAppeared:
            return "appeared";
        case SideChange::kNone:
            break;
    }
    return "";
}

// How the side recorded as `recorded` stands now at `path`. A file whose
// size is not the one recorded has changed, and is not read for that.
SideChange change_of(const RecordedSide& recorded, const std::string& path) {
    const PathInfo info = path_info(path);
    if (!recorded.sha256.empty() && recorded.size && info.kind == PathKind::kFile &&
        info.size != *recorded.size) {
        return SideChange::kChanged;
    }
    const std::optional<FileSnapshot> seen =
        info.kind == PathKind::kFile
            ? std::optional(FileSnapshot{info.id, info.size, info.modified_ns})
            : std::nullopt;
    const RecordedSide now = examine_side(path, "", seen);
    const bool was_absent = recorded.sha256.empty() && recorded.note == kRecordAbsent;
    const bool is_absent = now.note == kRecordAbsent;
    if (was_absent) return is_absent ? SideChange::kNone : SideChange::kAppeared;
    if (is_absent) return SideChange::kVanished;
    if (!recorded.sha256.empty()) {
        return now.sha256 == recorded.sha256 ? SideChange::kNone : SideChange::kChanged;
    }
    // Recorded without a digest (a folder, an unreadable file): its kind decides.
    return now.sha256.empty() && now.note == recorded.note ? SideChange::kNone
                                                           : SideChange::kChanged;
}

// Where a recorded side is to be found now: under the new root when one is
// given and the side lay under the recorded one, else where it was.
std::string place_now(const std::string& recorded, const std::string& root,
                      const std::optional<std::string>& new_root) {
    if (!new_root) return recorded;
    return moved_path(recorded, root, *new_root).value_or(recorded);
}

int no_record(std::ostream& err, const std::string& report, const std::string& why) {
    err << toolname << ": cannot verify " << printable_text(report) << ": " << why << "\n";
    return kUsageErrorStatus;
}

}  // namespace

int run_verify_mode(const CommandLine& args, std::ostream& out, std::ostream& err) {
    const std::string& report = args.verify_report;
    // Only a regular file is opened: nothing waits on a FIFO put in its place.
    if (path_kind(report) != PathKind::kFile) {
        return no_record(err, report, "no such file");
    }
    SheetReadResult read = read_sheet_cells(report, kRecordSheetTitle);
    if (!read.cells) {
        switch (read.failure) {
            case SheetReadFailure::kNoSuchSheet:
                return no_record(
                    err, report,
                    "it has no record sheet (\"" + std::string(kRecordSheetTitle) + "\")");
            case SheetReadFailure::kDamaged:
                return no_record(err, report, "it is damaged: " + printable_text(read.damage));
            case SheetReadFailure::kNotAWorkbook:
                break;
        }
        return no_record(err, report, "it is not a workbook that can be read");
    }
    std::optional<ReportRecord> record = read_record_sheet(*read.cells);
    if (!record)
        return no_record(err, report, "its sheet \"files\" is no record of compared files");

    std::optional<std::string> left_root, right_root;
    if (args.two_paths) {
        left_root = recorded_path(args.path1);
        right_root = recorded_path(args.path2);
    }
    bool all_match = true;
    for (const RecordedEntry& entry : record->entries) {
        const SideChange left =
            change_of(entry.left, place_now(entry.left.path, record->header.left_root, left_root));
        const SideChange right = change_of(
            entry.right, place_now(entry.right.path, record->header.right_root, right_root));
        if (left == SideChange::kNone && right == SideChange::kNone) continue;
        all_match = false;
        SideChange worst = SideChange::kAppeared;
        for (SideChange order : {SideChange::kVanished, SideChange::kChanged}) {
            if (left == order || right == order) worst = order;
        }
        std::string sides;
        if (left != SideChange::kNone) sides = std::string("left ") + change_word(left);
        if (right != SideChange::kNone) {
            sides += (sides.empty() ? "right " : ", right ") + std::string(change_word(right));
        }
        out << change_word(worst) << ": " << printable_text(entry.entry) << " (" << sides << ")\n";
    }
    out.flush();
    return all_match ? 0 : 1;
}

}  // namespace vantrel
