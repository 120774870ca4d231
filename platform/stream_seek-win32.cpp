// Stream positions through the C runtime's _fseeki64() and _ftelli64().
#include "platform/stream_seek.h"

namespace vantrel {

bool seek_stream(FILE* stream, uint64_t offset) {
    return _fseeki64(stream, static_cast<long long>(offset), SEEK_SET) == 0;
}

std::optional<uint64_t> seek_stream_end(FILE* stream) {
    if (_fseeki64(stream, 0, SEEK_END) != 0) return std::nullopt;
    long long end = _ftelli64(stream);
    if (end < 0) return std::nullopt;
    return static_cast<uint64_t>(end);
}

}  // namespace vantrel
