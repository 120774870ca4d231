// Plain verdicts: files that are not compared as text judged by their bytes,
// and the notes that say why a pair was not compared.
#include "report/plain_verdict.h"

#include "compare/file_bytes.h"
#include "report/summary_rows.h"

namespace vantrel {
namespace {

// What keeps the side at `path` from being read now: kMissingNote's case,
// the system's words, or nothing when it can be read.
struct SideProblem {
    bool missing = false;
    std::string reason;
};

std::optional<SideProblem> side_problem(const std::string& path) {
    // A link that leads nowhere is missing too: nothing is there to read.
    if (path_kind(path) == PathKind::kMissing) return SideProblem{true, ""};
    Error error;
    if (read_file_prefix(path, 1, &error)) return std::nullopt;
    if (error.not_found) return SideProblem{true, ""};
    return SideProblem{false, error.text};
}

// The note for the sides that cannot be read now; nothing when both can.
std::optional<std::string> unreadable_sides_note(const std::string& left,
                                                 const std::string& right) {
    const std::optional<SideProblem> l = side_problem(left);
    const std::optional<SideProblem> r = side_problem(right);
    if ((l && l->missing) || (r && r->missing)) return std::string(kMissingNote);
    std::string reasons;
    if (l) reasons = "L: " + l->reason;
    if (r) reasons += (reasons.empty() ? "" : ", ") + std::string("R: ") + r->reason;
    if (reasons.empty()) return std::nullopt;
    return unreadable_note(reasons);
}

}  // namespace

std::string not_text_note(uint64_t left_size, uint64_t right_size) {
    return "テキストではないファイル：内容が異なります (L: " + with_thousands(left_size) +
           " bytes, R: " + with_thousands(right_size) + " bytes)";
}

std::string unreadable_note(std::string_view reasons) {
    return "読み取れません: " + std::string(reasons);
}

std::string kinds_note(PathKind left, PathKind right) {
    if (left == PathKind::kMissing || right == PathKind::kMissing) return std::string(kMissingNote);
    if (left == PathKind::kOther || right == PathKind::kOther) {
        return "ファイルでもフォルダでもないものは比較できません";
    }
    return "ファイルとフォルダは比較できません";
}

std::string not_comparable_note(const std::string& left, const std::string& right) {
    if (std::optional<std::string> note = unreadable_sides_note(left, right)) return *note;
    return unreadable_note("a file changed while it was compared");
}

std::string differing_note(const std::string& left, uint64_t left_size, const std::string& right,
                           uint64_t right_size) {
    if (std::optional<std::string> note = unreadable_sides_note(left, right)) return *note;
    return not_text_note(left_size, right_size);
}

PlainVerdict judge_by_bytes(const std::string& left, const std::string& right,
                            FileDigests* digests) {
    // A side that the listing saw is taken as it saw it, and must still be so.
    auto seen_or_now = [](const std::optional<FileSnapshot>& seen, const std::string& path,
                          PathKind* kind) {
        if (seen) return *seen;
        const PathInfo now = path_info(path);
        *kind = now.kind;
        return FileSnapshot{now.id, now.size, now.modified_ns};
    };
    PathKind left_kind = PathKind::kFile, right_kind = PathKind::kFile;
    const FileSnapshot l = seen_or_now(digests->left_seen, left, &left_kind);
    const FileSnapshot r = seen_or_now(digests->right_seen, right, &right_kind);
    if (left_kind != PathKind::kFile || right_kind != PathKind::kFile) {
        return {kComparisonFailed, kinds_note(left_kind, right_kind)};
    }
    // Files of different sizes differ unread: each side must still be
    // readable for the note to say that they differ.
    if (std::optional<std::string> note = unreadable_sides_note(left, right)) {
        return {kComparisonFailed, *note};
    }
    switch (compare_file_bytes(left, l, right, r, digests)) {
        case FileVerdict::kEqual:
            return {kNoDifference, ""};
        case FileVerdict::kDiffer:
            return {kComparisonFailed, not_text_note(l.size, r.size)};
        case FileVerdict::kNotComparable:
            break;
    }
    return {kComparisonFailed, not_comparable_note(left, right)};
}

}  // namespace vantrel
