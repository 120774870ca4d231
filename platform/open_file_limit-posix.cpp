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

}  // namespace vantrel
