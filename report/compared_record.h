// The record of what a report compared: for every row of the summary table,
// in its order, what each side was when it was compared (absolute path,
// size, modification time, SHA-256), kept until the record sheet is written.
#ifndef VANTREL_REPORT_COMPARED_RECORD_H_
#define VANTREL_REPORT_COMPARED_RECORD_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/file_digest.h"

namespace vantrel {

// The note of a side that is not there at all, as the summary shows it.
inline constexpr std::string_view kRecordAbsent = "存在しない";
// The notes of a side that is there but has no digest.
inline constexpr std::string_view kRecordFolder = "folder";
inline constexpr std::string_view kRecordNotAFile = "not a regular file";
inline constexpr std::string_view kRecordUnreadable = "unreadable";
// The note of a side that changed while it was read: beside the digest of
// the bytes compared when the comparison read it whole, alone otherwise.
inline constexpr std::string_view kRecordChanged = "比較中に変更されました";

// One side of an entry. A regular file read whole has a digest, and its size
// and time as the handle that read it gave them (the size being the number
// of bytes the digest covers), and no note unless it changed while it was
// read (kRecordChanged); anything else has a note, and its size, time and
// digest stay empty.
struct RecordedSide {
    // Absolute, as the summary shows paths; for a side that is not there,
    // where it would be: the other side's place under this side's root.
    std::string path;
    std::optional<uint64_t> size;
    std::optional<int64_t> modified_seconds;  // since the epoch
    std::string sha256;                       // lower-case hex; "" when none
    std::string note;                         // why there is no digest; "" when there is
    // Of a side read from a commit: the id of its blob (or of a submodule's
    // commit); "" otherwise.
    std::string object_id = {};
};

struct RecordedEntry {
    std::string entry;  // the entry's path as the summary row shows it
    RecordedSide left, right;
};

// What `path` is: its digest and facts (`known` and `seen`, when a
// comparison read it whole already; else read here once through one handle,
// still as `seen` when the folder listing saw it as a regular file, else as
// examined now); a missing `path` is the side of an entry found on the other
// side only. A side that `changed` while a comparison read it is noted so,
// without a digest when the comparison left it none. The side's path is left
// for the caller to fill in.
RecordedSide examine_side(std::optional<std::string_view> path, const std::string& known,
                          const std::optional<FileSnapshot>& seen = std::nullopt,
                          bool changed = false);

// `path` (absolute, as recorded) moved from under `from` to under `to`: `to`
// itself when `path` is `from`, `to` and the rest when `path` lies below
// `from`; nothing when it lies elsewhere.
std::optional<std::string> moved_path(std::string_view path, std::string_view from,
                                      std::string_view to);

// `path` relative to `root`, as the platform shows paths: "" for `root`
// itself; nothing for a path elsewhere. The key that ties an entry of one
// report to the same entry of another.
std::optional<std::string> relative_entry_path(std::string_view path, std::string_view root);

// A path made absolute and shown as the summary shows full paths.
std::string recorded_path(std::string_view path);

// The root of a side read from a commit, as the record names it:
// "git:<repository's absolute path>@<full commit id>".
std::string commit_record_root(std::string_view repository, std::string_view commit_id);
// Whether a recorded root names a commit's tree (commit_record_root):
// then the entries' paths are paths in the tree, "/" between names.
bool is_commit_record_root(std::string_view root);

// `path` with "/" between its names, as a path in a tree is written.
std::string generic_path(std::string_view path);

// The entry of a recorded side's `path` relative to its recorded `root`,
// as relative_entry_path() gives it, for either kind of root.
std::optional<std::string> recorded_entry_path(std::string_view path, std::string_view root);

// One side's top as a report names it: a folder, by its path as given; or
// a commit's tree, by the name the walk gives its top (`given`, the
// prefix of its entries' paths) and the record's root.
struct CompareRoot {
    std::string given;
    std::string commit_root;  // commit_record_root(); "" for a folder
};

// Kept for a whole report, so kept compact: an entry's texts go one after
// another into one buffer and its facts into one fixed-size record (a report
// of 20,000 entries held as strings of their own slowed every allocation of
// the run by scattering the heap).
class ComparedRecord {
  public:
    // The two compared paths, as given.
    ComparedRecord(std::string_view left_root, std::string_view right_root);
    // Two roots either of which may be a commit's tree: its sides are what
    // the comparison learnt (`known` of add()), never examined on disk.
    ComparedRecord(const CompareRoot& left, const CompareRoot& right);
    // Whether either side is a commit's tree (the record then has its
    // sides' object ids).
    bool has_commit_side() const { return left_in_commit_ || right_in_commit_; }
    const std::string& left_root() const { return left_root_; }
    const std::string& right_root() const { return right_root_; }

    // The next row's entry: `entry` as the row shows it, and its two sides
    // (paths as given, under the compared paths or elsewhere).
    void add(std::string_view entry, std::optional<std::string_view> left_path,
             std::optional<std::string_view> right_path, const FileDigests& known);

    // The entry whose left side is `left_path` (as given, under the left
    // compared path), relative to the compared paths: "" for the compared
    // path itself, as the platform shows paths; nothing for a path elsewhere.
    std::optional<std::string> relative_entry(std::string_view left_path) const;
    // The same for a right side: the entry of a renamed file is its new
    // name's.
    std::optional<std::string> relative_entry_on_right(std::string_view right_path) const;

    size_t size() const { return facts_.size(); }
    // The `index`th entry added.
    RecordedEntry entry(size_t index) const;

  private:
    // `path` made absolute: joined to its compared path's absolute form
    // when it lies under that path as given, else on its own.
    std::string absolute_side_path(std::string_view path) const;

    struct SideFacts {
        uint64_t size = 0;
        int64_t modified_seconds = 0;
        bool has_facts = false;  // size and time
        uint8_t note = 0;        // index into the notes; 0 for none
    };
    struct EntryFacts {
        // Where the entry's texts end in texts_: the entry, the left path,
        // the left digest, the left object id, the right path, the right
        // digest, the right object id.
        uint32_t ends[7];
        SideFacts left, right;
    };
    void keep_side(const RecordedSide& side, SideFacts* facts);
    RecordedSide side(const SideFacts& facts, std::string_view path, std::string_view sha256,
                      std::string_view object_id) const;
    // A side of a commit's tree, from what the comparison learnt of it.
    RecordedSide commit_side(std::optional<std::string_view> path, std::string_view given,
                             const std::string& sha256, const std::optional<FileSnapshot>& seen,
                             const std::string& object_id) const;

    std::string left_given_, right_given_;
    std::string left_absolute_, right_absolute_;
    std::string left_root_, right_root_;
    bool left_in_commit_ = false, right_in_commit_ = false;
    std::string texts_;
    std::vector<EntryFacts> facts_;
};

}  // namespace vantrel

#endif  // VANTREL_REPORT_COMPARED_RECORD_H_
