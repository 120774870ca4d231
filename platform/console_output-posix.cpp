// Console output on POSIX: the standard streams are already where they
// belong; the desktop entry names itself in the environment.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>

#include "platform/console_output.h"

namespace vantrel {

void connect_console_output() {}

bool standard_error_is_terminal() { return isatty(STDERR_FILENO) == 1; }

StandardErrorWriter::StandardErrorWriter() : fd_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {}

StandardErrorWriter::~StandardErrorWriter() {
    if (fd_ >= 0) close(fd_);
}

void StandardErrorWriter::write(std::string_view text) {
    while (fd_ >= 0 && !text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n <= 0) return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

bool started_from_desktop() {
    const char* from = getenv("VANTREL_LAUNCHED_FROM");
    return from != nullptr && std::strcmp(from, "desktop") == 0;
}

}  // namespace vantrel
