// Positions in C streams beyond 2 GiB: fseeko/ftello on POSIX, their
// 64-bit twins on Windows, where long is 32 bits.
#ifndef VANTREL_PLATFORM_STREAM_SEEK_H_
#define VANTREL_PLATFORM_STREAM_SEEK_H_

#include <cstdint>
#include <cstdio>
#include <optional>

namespace vantrel {

// Moves to byte `offset` from the start; false on a failure.
bool seek_stream(FILE* stream, uint64_t offset);

// Moves to the end and says where that is; nothing on a failure.
std::optional<uint64_t> seek_stream_end(FILE* stream);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_STREAM_SEEK_H_
