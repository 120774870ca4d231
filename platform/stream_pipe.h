// A pipe inside the process: a C stream that one thread writes and a
// descriptor that another thread reads, for handing a library's output over
// to a worker as it is written.
#ifndef VANTREL_PLATFORM_STREAM_PIPE_H_
#define VANTREL_PLATFORM_STREAM_PIPE_H_

#include <cstddef>
#include <cstdio>
#include <optional>

namespace vantrel {

struct StreamPipe {
    FILE* writer;  // fclose() it to end the stream
    int reader;    // read with read_pipe(), then close_pipe_reader()
};

// A new pipe, not inherited by child processes; nullopt when the system
// refused one.
std::optional<StreamPipe> open_stream_pipe();

// Reads what the pipe holds, up to `size` bytes, waiting for some: the count,
// 0 once the writer has closed and everything was read, -1 on a failure.
long read_pipe(int reader, char* data, size_t size);

void close_pipe_reader(int reader);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_STREAM_PIPE_H_
