// The verdict of a pair that gets no detail sheet, for its plain row: "なし"
// for files whose bytes are equal, else "比較失敗" with a note (column L, and
// the log) that says why no one can review it line by line: the files are not
// text and differ, a side cannot be read, or does not exist.
#ifndef VANTREL_REPORT_PLAIN_VERDICT_H_
#define VANTREL_REPORT_PLAIN_VERDICT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compare/file_digest.h"
#include "platform/file_io.h"

namespace vantrel {

// Column G of a plain row whose pair is equal, and of one whose contents
// were not compared.
inline constexpr std::string_view kNoDifference = "なし";
inline constexpr std::string_view kComparisonFailed = "比較失敗";
// Column G of a plain row whose pair is known to differ and is no failure.
inline constexpr std::string_view kDifferent = "あり";

// The note of a pair one of whose sides does not exist.
inline constexpr std::string_view kMissingNote = "存在しません";

struct PlainVerdict {
    std::string_view text;  // kNoDifference or kComparisonFailed
    std::string note;       // why it failed; "" for kNoDifference
};

// "テキストではないファイル：内容が異なります (L: 2,000 bytes, R: 2,001 bytes)".
std::string not_text_note(uint64_t left_size, uint64_t right_size);

// "テキストではないファイル：片側のみ (R: 2,001 bytes)": a file found on one
// side only (the right when `on_left` is false) that is not text.
std::string one_sided_not_text_note(bool on_left, uint64_t size);

// "読み取れません: " and `reasons`, e.g. "L: Permission denied".
std::string unreadable_note(std::string_view reasons);

// The note of two paths that are not two files nor two folders: kMissingNote
// when either is missing, else one for a path that is neither a file nor a
// folder, else one for a file paired with a folder.
std::string kinds_note(PathKind left, PathKind right);

// The note of a pair that could not be compared byte for byte: kMissingNote
// when either side is gone, the system's reasons for the sides that cannot be
// read ("読み取れません: L: Permission denied, R: ..."); "" when `digests`
// says a side changed while it was compared (the row's note of the changed
// sides says so, once); else (both can be read now, say one was replaced)
// that a file changed while it was compared.
std::string not_comparable_note(const std::string& left, const std::string& right,
                                const FileDigests& digests);

// Two files known to differ (of the sizes given), tested for text on their
// first bytes (is_text_head): nothing when both are text, else why they are
// not compared line by line: a side that cannot be read (as for
// not_comparable_note), else not_text_note.
std::optional<std::string> untext_note(const std::string& left, uint64_t left_size,
                                       const std::string& right, uint64_t right_size);

// Two files that are not compared as text (either is not text, or no
// decoder accepts it): their bytes decide, each side as `digests` says the
// listing saw it, else as it is now. Equal files read "なし"; the digests of
// the files read whole go to `digests`.
PlainVerdict judge_by_bytes(const std::string& left, const std::string& right,
                            FileDigests* digests);

}  // namespace vantrel

#endif  // VANTREL_REPORT_PLAIN_VERDICT_H_
