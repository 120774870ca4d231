// Reading and writing whole buffers through POSIX file descriptors, retried
// after signals: the loops that every -posix file would otherwise repeat.
#ifndef VANTREL_PLATFORM_FD_IO_POSIX_H_
#define VANTREL_PLATFORM_FD_IO_POSIX_H_

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

// Writes `data` whole; false on a failure (errno says which).
bool write_all(int fd, std::string_view data);

// Reads until `size` bytes are in `data` or the file ends; returns how many
// were read, or -1 on a failure (errno says which).
ssize_t read_full(int fd, char* data, size_t size);

// Appends what is left of the file to `out`, at most `limit` bytes. `expected`
// is the size the file is thought to have: the buffer is sized for it at once
// (one byte more, so the end is seen without growing). False on a failure.
bool read_rest(int fd, std::string* out, size_t limit = static_cast<size_t>(-1) / 2,
               size_t expected = 4095);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_FD_IO_POSIX_H_
