// The open-file limit on POSIX: the soft RLIMIT_NOFILE raised to the hard one.
#include <sys/resource.h>

#include "platform/open_file_limit.h"

namespace vantrel {

void raise_open_file_limit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

size_t open_file_limit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur == RLIM_INFINITY) return static_cast<size_t>(-1);
    return static_cast<size_t>(limit.rlim_cur);
}

}  // namespace vantrel
