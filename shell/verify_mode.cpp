// The verify mode: the record sheet read back, each side examined again and
// compared with what was recorded.
#include "shell/verify_mode.h"

#include <optional>
#include <string>

#include "base/constants.h"
#include "base/printable_text.h"
#include "compare/file_digest.h"
#include "git/git_repository.h"
#include "platform/file_io.h"
#include "platform/path_display.h"
#include "platform/sha256.h"
#include "report/compared_record.h"
#include "report/record_sheet.h"
#include "xlsx/sheet_cells.h"

namespace vantrel {
namespace {

enum class SideChange { kNone, kChanged, kVanished, kAppeared, kDamaged };

const char* change_word(SideChange change) {
    switch (change) {
        case SideChange::kChanged:
            return "changed";
        case SideChange::kVanished:
            return "vanished";
        case SideChange::kAppeared:
            return "appeared";
        case SideChange::kDamaged:
            return "damaged";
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

// Whether `relative` (a recorded path below its root) may be joined to a
// folder: no name of it is empty, "." or "..", so that it cannot lead out
// of the folder or elsewhere inside it. A report may come from anyone.
bool stays_below(std::string_view relative) {
    if (relative.empty()) return true;  // the folder itself
    size_t start = 0;
    for (size_t at = 0; at <= relative.size(); ++at) {
        if (at < relative.size() && !is_path_separator(relative[at])) continue;
        const std::string_view name = relative.substr(start, at - start);
        if (name.empty() || name == "." || name == "..") return false;
        start = at + 1;
    }
    return true;
}

// Where a recorded side is to be found now: under the new root when one is
// given and the side lay under the recorded one, else where it was.
std::string place_now(const std::string& recorded, const std::string& root,
                      const std::optional<std::string>& new_root) {
    if (!new_root) return recorded;
    return moved_path(recorded, root, *new_root).value_or(recorded);
}

// A side recorded from a commit's tree, found again in `tree` of
// `repository` by its path in the tree (objects are immutable: this proves
// that the repository still holds what was compared).
SideChange change_in_commit(const RecordedSide& recorded, const GitRepository& repository,
                            const GitObjectId& tree) {
    Error error;
    std::optional<GitTreeEntry> entry = repository.find_entry(tree, recorded.path, &error);
    const bool was_absent = recorded.sha256.empty() && recorded.note == kRecordAbsent;
    if (!entry) {
        // A tree on the way that cannot be read proves nothing.
        if (!error.not_found) return SideChange::kChanged;
        return was_absent ? SideChange::kNone : SideChange::kVanished;
    }
    if (was_absent) return SideChange::kAppeared;
    if (!recorded.sha256.empty()) {
        std::optional<std::string> bytes = repository.read_blob(entry->id, &error);
        if (!bytes) return SideChange::kChanged;
        return sha256_hex(*bytes) == recorded.sha256 ? SideChange::kNone : SideChange::kChanged;
    }
    if (recorded.note == kRecordFolder) {
        return entry->kind == GitEntryKind::kFolder ? SideChange::kNone : SideChange::kChanged;
    }
    return entry->kind == GitEntryKind::kSubmodule && entry->id.hex == recorded.object_id
               ? SideChange::kNone
               : SideChange::kChanged;
}

// A commit that a recorded root names ("git:<repository>@<commit id>"),
// opened again; nothing when the repository or the commit is gone (`why`
// then says so in git's words).
struct OpenCommit {
    GitRepository repository;
    GitCommit commit;
};
std::optional<OpenCommit> open_recorded_commit(const std::string& root, std::string* why) {
    const size_t at = root.rfind('@');
    if (at == std::string::npos || at < 4) {
        *why = "its root " + root + " names no commit";
        return std::nullopt;
    }
    const std::string folder = root.substr(4, at - 4);
    const std::string id = root.substr(at + 1);
    Error error;
    std::optional<GitRepository> repository = GitRepository::discover(folder, &error);
    if (!repository) {
        *why = "the repository " + folder + " cannot be opened: " + error.text;
        return std::nullopt;
    }
    std::optional<GitCommit> commit = repository->resolve_commit(id, &error);
    if (!commit || commit->id.hex != id) {
        *why = "the repository " + folder + " no longer holds the commit " + id + ": " + error.text;
        return std::nullopt;
    }
    return OpenCommit{std::move(*repository), std::move(*commit)};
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
        // A place that is not there would only make every entry vanish.
        for (const std::string* given : {&args.path1, &args.path2}) {
            if (path_kind(*given) == PathKind::kMissing) {
                err << toolname << ": cannot verify " << printable_text(report) << ": "
                    << printable_text(*given) << ": No such file or folder\n";
                return 1;
            }
        }
        left_root = recorded_path(args.path1);
        right_root = recorded_path(args.path2);
    }
    // A side recorded from a commit is read again from its repository, or,
    // with two folders given, looked for in the folder by its path in the
    // tree (a checkout, a deployed copy).
    std::optional<OpenCommit> commits[2];
    const std::string* roots[2] = {&record->header.left_root, &record->header.right_root};
    for (int i = 0; i < 2; ++i) {
        if (!is_commit_record_root(*roots[i]) || args.two_paths) continue;
        std::string why;
        commits[i] = open_recorded_commit(*roots[i], &why);
        if (!commits[i]) {
            err << toolname << ": cannot verify " << printable_text(report) << ": "
                << printable_text(why) << "\n";
            return 1;
        }
    }
    auto change = [&](int i, const RecordedSide& side, const std::optional<std::string>& root) {
        if (commits[i]) {
            return change_in_commit(side, commits[i]->repository, commits[i]->commit.tree);
        }
        if (is_commit_record_root(*roots[i])) {
            // A path in the tree is joined to the folder given only when it
            // stays below it.
            if (!stays_below(side.path)) return SideChange::kDamaged;
            // A link of a commit is its text: a checkout's link is read so.
            const std::string place = join_path(*root, side.path);
            if (std::optional<std::string> text = read_link_text(place);
                text && !side.sha256.empty()) {
                return sha256_hex(*text) == side.sha256 ? SideChange::kNone : SideChange::kChanged;
            }
            // A submodule is checked out as a folder (of another repository).
            if (side.note == kRecordNotAFile && !side.object_id.empty()) {
                return path_info(place).kind == PathKind::kFolder ? SideChange::kNone
                                                                  : SideChange::kChanged;
            }
            return change_of(side, place);
        }
        if (root) {
            const std::optional<std::string> below = moved_path(side.path, *roots[i], "");
            if (below && !stays_below(*below)) return SideChange::kDamaged;
        }
        const std::string place = place_now(side.path, *roots[i], root);
        // A working tree's link, compared with a commit, was read as its text.
        if (std::optional<std::string> text = read_link_text(place);
            text && !side.sha256.empty() && sha256_hex(*text) == side.sha256) {
            return SideChange::kNone;
        }
        return change_of(side, place);
    };
    bool all_match = true;
    for (const RecordedEntry& entry : record->entries) {
        const SideChange left = change(0, entry.left, left_root);
        const SideChange right = change(1, entry.right, right_root);
        if (left == SideChange::kNone && right == SideChange::kNone) continue;
        all_match = false;
        SideChange worst = SideChange::kAppeared;
        for (SideChange order :
             {SideChange::kVanished, SideChange::kChanged, SideChange::kDamaged}) {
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
