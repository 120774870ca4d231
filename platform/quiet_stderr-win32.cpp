// Standard error pointed at NUL on Windows, through the C runtime's descriptors.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/quiet_stderr.h"

namespace vantrel {

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    saved_ = _dup(2);
    int null = _open("NUL", _O_WRONLY);
    if (saved_ >= 0 && null >= 0) _dup2(null, 2);
    if (null >= 0) _close(null);
}

QuietStderr::~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
        _dup2(saved_, 2);
        _close(saved_);
    }
}

}  // namespace vantrel
