// The pipe over the C runtime's _pipe(): binary, not inherited, with a
// buffer large enough that the writer rarely waits for the reader.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <climits>

#include "platform/stream_pipe.h"

namespace vantrel {

std::optional<StreamPipe> open_stream_pipe() {
    int fds[2];
    if (_pipe(fds, 1 << 20, _O_BINARY | _O_NOINHERIT) != 0) return std::nullopt;
    FILE* writer = _fdopen(fds[1], "wb");
    if (writer == nullptr) {
        _close(fds[0]);
        _close(fds[1]);
        return std::nullopt;
    }
    setvbuf(writer, nullptr, _IOFBF, 1 << 16);
    return StreamPipe{writer, fds[0]};
}

long read_pipe(int reader, char* data, size_t size) {
    return _read(reader, data, static_cast<unsigned>(std::min<size_t>(size, INT_MAX)));
}

void close_pipe_reader(int reader) { _close(reader); }

}  // namespace vantrel
