// Save targets on Windows: links followed as file_io follows them, every
// file tried, permissions kept; the save itself says what it cannot replace.
#include "platform/save_target.h"

namespace vantrel {

SaveTarget examine_save_target(const std::string& path) {
    return {TargetStanding::kOpen, resolve_links(path)};
}

bool may_write_file(const std::string&, Error*) { return true; }

std::optional<unsigned> permissions_to_keep(const std::string& path) {
    PathInfo existing = path_info(path);
    if (existing.kind != PathKind::kFile) return std::nullopt;
    return existing.permissions;
}

bool lies_below(const std::string&, const std::vector<NodeId>&) { return false; }

}  // namespace vantrel
