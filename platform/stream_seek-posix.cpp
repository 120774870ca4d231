// Stream positions through fseeko() and ftello().
#include <sys/types.h>

#include "platform/stream_seek.h"

namespace vantrel {

// Both calls move the stream itself: seek_stream_end() leaves it at the end, so a caller must seek
// again before reading from elsewhere.
bool seek_stream(FILE* stream, uint64_t offset) {
    return fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::optional<uint64_t> seek_stream_end(FILE* stream) {
    if (fseeko(stream, 0, SEEK_END) != 0) return std::nullopt;
    off_t end = ftello(stream);
    if (end < 0) return std::nullopt;
    return static_cast<uint64_t>(end);
}

}  // namespace vantrel
