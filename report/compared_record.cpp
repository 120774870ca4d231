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

std::optional<std::string> moved_path(std::string_view path, std::string_view from,
                                      std::string_view to) {
    if (path == from) return std::string(to);
    if (!path.starts_with(from) || from.empty()) return std::nullopt;
    std::string_view rest = path.substr(from.size());
    // The platform's separators are what base_name splits at.
    auto is_separator = [](char c) { return base_name(std::string("a") + c + "b") == "b"; };
    // The rest begins with a separator unless `from` ended with one.
    if (!is_separator(from.back())) {
        if (!is_separator(rest.front())) return std::nullopt;
        rest.remove_prefix(1);
    }
    return join_path(to, rest);
}

RecordedSide examine_side(std::optional<std::string_view> path, const std::string& known,
                          const std::optional<FileSnapshot>& seen) {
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
    side.sha256 = known.empty() ? sha256_of_file(given, info) : known;
    if (side.sha256.empty()) {
        side.note = kRecordUnreadable;
        return side;
    }
    side.size = info.size;
    // Whole seconds, rounded down also before the epoch.
    int64_t seconds = info.modified_ns / 1'000'000'000;
    if (info.modified_ns % 1'000'000'000 < 0) --seconds;
    side.modified_seconds = seconds;
    return side;
}

ComparedRecord::ComparedRecord(std::string_view left_root, std::string_view right_root)
    : left_given_(left_root),
      right_given_(right_root),
      left_absolute_(absolute_path(left_given_)),
      right_absolute_(absolute_path(right_given_)),
      left_root_(display_full_path(left_absolute_)),
      right_root_(display_full_path(right_absolute_)) {}

std::string ComparedRecord::absolute_side_path(std::string_view path) const {
    for (const auto& [given, absolute] :
         {std::pair{&left_given_, &left_absolute_}, std::pair{&right_given_, &right_absolute_}}) {
        if (std::optional<std::string> joined = moved_path(path, *given, *absolute)) {
            return display_full_path(*joined);
        }
    }
    return recorded_path(path);
}

void ComparedRecord::add(std::string entry, std::optional<std::string_view> left_path,
                         std::optional<std::string_view> right_path, const FileDigests& known) {
    RecordedEntry recorded{std::move(entry), examine_side(left_path, known.left, known.left_seen),
                           examine_side(right_path, known.right, known.right_seen)};
    if (left_path) recorded.left.path = absolute_side_path(*left_path);
    if (right_path) recorded.right.path = absolute_side_path(*right_path);
    if (!left_path) {
        recorded.left.path = moved_path(recorded.right.path, right_root_, left_root_).value_or("");
    }
    if (!right_path) {
        recorded.right.path = moved_path(recorded.left.path, left_root_, right_root_).value_or("");
    }
    entries_.push_back(std::move(recorded));
}

}  // namespace vantrel
