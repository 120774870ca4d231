// A file read chunk by chunk for its digest.
#include "compare/file_digest.h"

#include <algorithm>
#include <memory>

#include "platform/folder_access.h"
#include "platform/sha256.h"

namespace vantrel {
namespace {

constexpr size_t kChunk = 128 * 1024;

}  // namespace

std::string sha256_of_file(const std::string& path, const PathInfo& seen) {
    if (seen.kind != PathKind::kFile) return "";
    ListedFileReader reader(path, FileSnapshot{seen.id, seen.size, seen.modified_ns});
    if (!reader.is_open()) return "";
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(seen.size, kChunk)) + 1;
    auto buffer = std::make_unique_for_overwrite<char[]>(chunk);
    Sha256 hash;
    uint64_t total = 0;
    for (;;) {
        const int64_t n = reader.read(buffer.get(), chunk);
        if (n < 0) return "";
        if (n == 0) break;
        hash.update(buffer.get(), static_cast<size_t>(n));
        total += static_cast<uint64_t>(n);
    }
    // A file that grew or shrank since it was examined is not the one seen.
    if (total != seen.size) return "";
    return hash.finish_hex();
}

}  // namespace vantrel
