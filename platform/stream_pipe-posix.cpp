// The pipe over pipe2(): close-on-exec, with a larger buffer where the
// system grants one, so that the writer rarely waits for the reader.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/stream_pipe.h"

namespace vantrel {

std::optional<StreamPipe> open_stream_pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);  // best effort
    FILE* writer = fdopen(fds[1], "wb");
    if (writer == nullptr) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    setvbuf(writer, nullptr, _IOFBF, 1 << 16);
    return StreamPipe{writer, fds[0]};
}

long read_pipe(int reader, char* data, size_t size) {
    for (;;) {
        ssize_t n = read(reader, data, size);
        if (n >= 0 || errno != EINTR) return static_cast<long>(n);
    }
}

void close_pipe_reader(int reader) { close(reader); }

}  // namespace vantrel
