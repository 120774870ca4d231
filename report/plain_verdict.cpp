// Plain verdicts: files that are not compared as text judged by their bytes,
// and the notes that say why a pair was not compared.
#include "report/plain_verdict.h"

#include "compare/file_bytes.h"
#include "compare/text_pair.h"
#include "report/summary_rows.h"

namespace vantrel {
namespace {

// The first bytes of one side, or what keeps them from being read now:
// kMissingNote's case (a link that leads nowhere too) or the system's words.
struct SideHead {
    std::optional<std::string> bytes;
    bool missing = false;
    std::string reason;
};

SideHead read_head(const std::string& path, size_t size) {
    SideHead head;
    Error error;
    head.bytes = read_file_prefix(path, size, &error);
    if (!head.bytes) {
        head.missing = error.not_found;
        head.reason = error.text;
    }
    return head;
}

// The note for the sides whose heads could not be read; nothing when both
// could.
std::optional<std::string> unreadable_sides_note(const SideHead& left, const SideHead& right) {
    if (left.missing || right.missing) return std::string(kMissingNote);
    std::string reasons;
    if (!left.bytes) reasons = "L: " + left.reason;
    if (!right.bytes) reasons += (reasons.empty() ? "" : ", ") + std::string("R: ") + right.reason;
    if (reasons.empty()) return std::nullopt;
    return unreadable_note(reasons);
}

std::optional<std::string> unreadable_sides_note(const std::string& left,
                                                 const std::string& right) {
    return unreadable_sides_note(read_head(left, 1), read_head(right, 1));
}

}  // namespace

std::string not_text_note(uint64_t left_size, uint64_t right_size) {
    return "テキストではないファイル：内容が異なります (L: " + with_thousands(left_size) +
           " bytes, R: " + with_thousands(right_size) + " bytes)";
}

std::string one_sided_not_text_note(bool on_left, uint64_t size) {
    return std::string("テキストではないファイル：片側のみ (") + (on_left ? "L: " : "R: ") +
           with_thousands(size) + " bytes)";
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

std::string not_comparable_note(const std::string& left, const std::string& right,
                                const FileDigests& digests) {
    if (std::optional<std::string> note = unreadable_sides_note(left, right)) return *note;
    if (digests.left_changed || digests.right_changed) return "";
    return unreadable_note("a file changed while it was compared");
}

std::optional<std::string> untext_note(const std::string& left, uint64_t left_size,
                                       const std::string& right, uint64_t right_size) {
    const SideHead l = read_head(left, kTextTestSize);
    const SideHead r = read_head(right, kTextTestSize);
    if (std::optional<std::string> note = unreadable_sides_note(l, r)) return note;
    if (is_text_head(*l.bytes) && is_text_head(*r.bytes)) return std::nullopt;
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
    return {kComparisonFailed, not_comparable_note(left, right, *digests)};
}

}  // namespace vantrel
