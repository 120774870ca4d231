// Each compared side examined for the record: facts from the folder listing
// or the file system, the digest from the comparison's own read or from one
// read here.
#include "report/compared_record.h"

#include "platform/file_io.h"
#include "platform/path_display.h"

namespace vantrel {

std::string recorded_path(std::string_view path) {
    return display_full_path(absolute_path(std::string(path)));
}

// Puts `to` in place of the leading folder `from`, matching whole names only: from "/a" to "/b",
// "/a/x" becomes "x" joined to "/b", while "/ab/x" leaves "b/x", which begins with no separator,
// and gives nothing. An empty `from` matches only an empty path. Letter case and separator style
// must agree already, as the prefix is compared byte for byte.
std::optional<std::string> moved_path(std::string_view path, std::string_view from,
                                      std::string_view to) {
    if (path == from) return std::string(to);
    if (!path.starts_with(from) || from.empty()) return std::nullopt;
    std::string_view rest = path.substr(from.size());
    // The rest begins with a separator unless `from` ended with one.
    if (!is_path_separator(from.back())) {
        // `rest` has at least one character here, since a path equal to `from` has already
        // returned, so front() is valid.
        if (!is_path_separator(rest.front())) return std::nullopt;
        rest.remove_prefix(1);
    }
    return join_path(to, rest);
}

// The "git:" prefix is what is_commit_record_root() tests for, so the two must change together.
// Repository "/r" and commit "abc" give "git:/r@abc".
std::string commit_record_root(std::string_view repository, std::string_view commit_id) {
    return "git:" + std::string(repository) + "@" + std::string(commit_id);
}

bool is_commit_record_root(std::string_view root) { return root.starts_with("git:"); }

std::string generic_path(std::string_view path) {
    std::string generic(path);
    for (char& c : generic) {
        if (is_path_separator(c)) c = '/';
    }
    return generic;
}

// Under a commit's root the recorded path is already the path in the tree, so there is no root to
// cut off; under a folder's root it is cut off.
std::optional<std::string> recorded_entry_path(std::string_view path, std::string_view root) {
    if (is_commit_record_root(root)) return display_full_path(path);
    return relative_entry_path(path, root);
}

std::optional<std::string> relative_entry_path(std::string_view path, std::string_view root) {
    std::optional<std::string> rest = moved_path(path, root, "");
    if (!rest) return std::nullopt;
    return display_full_path(*rest);
}

// Leaves `path` of the result unset; add() fills it in. With `seen`, the facts are those the
// comparison saw and the file system is not asked again. A digest in `known` is kept even when
// `changed` is set, with the note beside it; only an empty one can lead to a read here.
RecordedSide examine_side(std::optional<std::string_view> path, const std::string& known,
                          const std::optional<FileSnapshot>& seen, bool changed) {
    RecordedSide side;
    if (!path) {
        side.note = kRecordAbsent;
        return side;
    }
    const std::string given(*path);
    const PathInfo info =
        seen ? PathInfo{PathKind::kFile, seen->id, 0, seen->size, seen->modified_ns}
             : path_info(given);
    switch (info.kind) {
        case PathKind::kMissing:
            side.note = kRecordAbsent;
            return side;
        case PathKind::kFolder:
            side.note = kRecordFolder;
            return side;
        case PathKind::kOther:
            side.note = kRecordNotAFile;
            return side;
        case PathKind::kFile:
            break;
    }
    FileRead read{known, FileSnapshot{info.id, info.size, info.modified_ns}, changed};
    if (known.empty() && changed) {
        // What the comparison read is gone; a digest read now would be of
        // something else.
        side.note = kRecordChanged;
        return side;
    }
    if (known.empty()) {
        std::optional<FileRead> now = read_file_digest(given, info);
        if (!now) {
            side.note = kRecordUnreadable;
            return side;
        }
        // The facts are replaced along with the digest, so the size and time recorded below come
        // from the same read as the digest.
        read = std::move(*now);
    }
    side.sha256 = read.sha256;
    side.size = read.facts.size;
    // Whole seconds, rounded down also before the epoch.
    int64_t seconds = read.facts.modified_ns / 1'000'000'000;
    // Division truncates toward zero, so a negative remainder needs one second less:
    // -1,500,000,000 ns gives -1 and then -2.
    if (read.facts.modified_ns % 1'000'000'000 < 0) --seconds;
    side.modified_seconds = seconds;
    if (read.changed) side.note = kRecordChanged;
    return side;
}

// The absolute forms are built from the stored given roots, so the class must declare the given
// members before the absolute ones, and those before the displayed roots: members are initialized
// in declaration order.
ComparedRecord::ComparedRecord(std::string_view left_root, std::string_view right_root)
    : left_given_(left_root),
      right_given_(right_root),
      left_absolute_(absolute_path(left_given_)),
      right_absolute_(absolute_path(right_given_)),
      left_root_(display_full_path(left_absolute_)),
      right_root_(display_full_path(right_absolute_)) {}

// A commit's root is no path on disk, so "." stands in for it while the other constructor makes
// paths absolute; the given and recorded roots are then overwritten below.
ComparedRecord::ComparedRecord(const CompareRoot& left, const CompareRoot& right)
    : ComparedRecord(left.commit_root.empty() ? left.given : ".",
                     right.commit_root.empty() ? right.given : ".") {
    if (!left.commit_root.empty()) {
        left_given_ = left.given;
        left_root_ = left.commit_root;
        left_in_commit_ = true;
    }
    if (!right.commit_root.empty()) {
        right_given_ = right.given;
        right_root_ = right.commit_root;
        right_in_commit_ = true;
    }
}

// Reads nothing: the digest and facts are the ones the comparison handed over, and without both of
// them the side gets a note instead. With `given` "abc1234:/", the path "abc1234:/src/main.c" is
// recorded as "src/main.c".
RecordedSide ComparedRecord::commit_side(std::optional<std::string_view> path,
                                         std::string_view given, const std::string& sha256,
                                         const std::optional<FileSnapshot>& seen,
                                         const std::string& object_id) const {
    RecordedSide side;
    if (!path) {
        side.note = kRecordAbsent;
        return side;
    }
    // The path in the tree: what follows the walk's name for the top.
    side.path = path->starts_with(given) ? path->substr(given.size()) : *path;
    side.object_id = object_id;
    if (!sha256.empty() && seen) {
        side.sha256 = sha256;
        side.size = seen->size;
        side.modified_seconds = seen->modified_ns / 1'000'000'000;
    } else {
        // A folder has no object id here; a submodule has its commit's.
        side.note = object_id.empty() ? kRecordFolder : kRecordNotAFile;
    }
    return side;
}

// Moves the path from a root as given to the absolute form kept since construction; a path under
// neither root is made absolute by itself.
std::string ComparedRecord::absolute_side_path(std::string_view path) const {
    for (const auto& [given, absolute] :
         {std::pair{&left_given_, &left_absolute_}, std::pair{&right_given_, &right_absolute_}}) {
        if (std::optional<std::string> joined = moved_path(path, *given, *absolute)) {
            return display_full_path(*joined);
        }
    }
    return recorded_path(path);
}

namespace {

// SideFacts keeps a note as its index in this table. A note missing here would not be found by
// keep_side(), and side() could not give it back.
constexpr std::string_view kNotes[] = {
    "", kRecordAbsent, kRecordFolder, kRecordNotAFile, kRecordUnreadable, kRecordChanged};

}  // namespace

// Also appends the side's path to `texts_`, so add() must call it exactly between the ends of the
// pieces before and after the path.
void ComparedRecord::keep_side(const RecordedSide& side, SideFacts* facts) {
    facts->has_facts = side.size.has_value();
    // A size of 0 here may be an empty file or no size at all; `has_facts` tells side() which.
    facts->size = side.size.value_or(0);
    facts->modified_seconds = side.modified_seconds.value_or(0);
    for (uint8_t i = 0; i < std::size(kNotes); ++i) {
        if (side.note == kNotes[i]) facts->note = i;
    }
    texts_ += side.path;
}

RecordedSide ComparedRecord::side(const SideFacts& facts, std::string_view path,
                                  std::string_view sha256, std::string_view object_id) const {
    RecordedSide side;
    side.path = path;
    if (facts.has_facts) {
        side.size = facts.size;
        side.modified_seconds = facts.modified_seconds;
    }
    side.sha256 = sha256;
    side.note = kNotes[facts.note];
    side.object_id = object_id;
    return side;
}

void ComparedRecord::add(std::string_view entry, std::optional<std::string_view> left_path,
                         std::optional<std::string_view> right_path, const FileDigests& known) {
    RecordedSide left, right;
    if (left_in_commit_) {
        left = commit_side(left_path, left_given_, known.left, known.left_seen, known.left_object);
    } else {
        left = examine_side(left_path, known.left, known.left_seen, known.left_changed);
        if (left_path) left.path = absolute_side_path(*left_path);
    }
    if (right_in_commit_) {
        right = commit_side(right_path, right_given_, known.right, known.right_seen,
                            known.right_object);
    } else {
        right = examine_side(right_path, known.right, known.right_seen, known.right_changed);
        if (right_path) right.path = absolute_side_path(*right_path);
    }
    // A side that is not there is where it would be: the other side's place
    // under this side's root (the same path in the tree for two commits).
    // A side in a commit has its path in the tree; a folder's, its full path.
    auto placed = [&](const RecordedSide& other, bool other_in_commit, const std::string& from,
                      bool in_commit, const std::string& to) -> std::string {
        if (in_commit) {
            if (other_in_commit) return other.path;
            std::optional<std::string> rest = moved_path(other.path, from, "");
            // Paths in a tree have "/" between names, so the separators of a path on disk are
            // converted.
            return rest ? generic_path(*rest) : "";
        }
        if (other_in_commit) return display_full_path(join_path(to, other.path));
        // Both roots and the other side's path are in displayed form here, so the prefix matches:
        // "/new/sub/a.c" under "/new" is placed at "/old/sub/a.c" under "/old".
        return moved_path(other.path, from, to).value_or("");
    };
    // Needs the other side's path, so it comes after both sides are examined.
    if (!left_path) {
        left.path = placed(right, right_in_commit_, right_root_, left_in_commit_, left_root_);
    }
    if (!right_path) {
        right.path = placed(left, left_in_commit_, left_root_, right_in_commit_, right_root_);
    }

    EntryFacts facts;
    // The seven pieces of an entry lie end to end in `texts_`, and only their ends are kept. In a
    // first entry "a.c" with the left path "/l/a.c", the ends begin 3, 9. The order of appending
    // must match the indexes entry() reads.
    auto end_here = [&](int i) { facts.ends[i] = static_cast<uint32_t>(texts_.size()); };
    texts_ += entry;
    end_here(0);
    keep_side(left, &facts.left);
    end_here(1);
    texts_ += left.sha256;
    end_here(2);
    texts_ += left.object_id;
    end_here(3);
    keep_side(right, &facts.right);
    end_here(4);
    texts_ += right.sha256;
    end_here(5);
    texts_ += right.object_id;
    end_here(6);
    facts_.push_back(facts);
}

std::optional<std::string> ComparedRecord::relative_entry(std::string_view left_path) const {
    if (left_in_commit_) {
        // The name of the commit's top is cut as a plain prefix, without the separator test that
        // moved_path() makes for folders.
        if (!left_path.starts_with(left_given_)) return std::nullopt;
        return display_full_path(left_path.substr(left_given_.size()));
    }
    return relative_entry_path(left_path, left_given_);
}

std::optional<std::string> ComparedRecord::relative_entry_on_right(
    std::string_view right_path) const {
    if (right_in_commit_) {
        if (!right_path.starts_with(right_given_)) return std::nullopt;
        return display_full_path(right_path.substr(right_given_.size()));
    }
    return relative_entry_path(right_path, right_given_);
}

// Rebuilds what add() stored; `index` must be below the number of entries added, as it is not
// checked.
RecordedEntry ComparedRecord::entry(size_t index) const {
    const EntryFacts& facts = facts_[index];
    const std::string_view all = texts_;
    // An entry's text begins where the last piece of the one before it ends, so entries can only
    // be appended, not removed or reordered.
    const uint32_t begin = index == 0 ? 0 : facts_[index - 1].ends[6];
    auto text = [&](int i) {
        const uint32_t from = i == 0 ? begin : facts.ends[i - 1];
        return all.substr(from, facts.ends[i] - from);
    };
    return {std::string(text(0)), side(facts.left, text(1), text(2), text(3)),
            side(facts.right, text(4), text(5), text(6))};
}

}  // namespace vantrel
