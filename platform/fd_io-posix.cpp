// Whole-buffer reads and writes on POSIX descriptors.
#include "platform/fd_io-posix.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vantrel {

// The loops repeat a system call because read and write may move fewer bytes than asked, and go
// again when a signal interrupts them. A read of 0 bytes means the end of the file, not a failure.
// The descriptor stays the caller's to close.
bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

ssize_t read_full(int fd, char* data, size_t size) {
    size_t have = 0;
    while (have < size) {
        ssize_t n = ::read(fd, data + have, size - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(have);
}

bool read_rest(int fd, std::string* out, size_t limit, size_t expected) {
    const size_t start = out->size();
    size_t have = start;
    out->resize(start + std::min(limit, expected + 1));
    while (have - start < limit) {
        if (have == out->size()) {
            // Doubles the room for this call's bytes, from 4096 to 8192 say, without passing the
            // limit.
            out->resize(start + std::min(limit, std::max<size_t>((have - start) * 2, 4096)));
        }
        ssize_t n = ::read(fd, out->data() + have, out->size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Bytes read before the failure stay in the string; only the unused tail is cut.
            out->resize(have);
            return false;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    out->resize(have);
    return true;
}

}  // namespace vantrel
