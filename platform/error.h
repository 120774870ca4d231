// How the platform layer says why something failed. Every call that can fail
// returns its result (a bool, or the value as std::optional) and, when the
// caller passes an Error*, fills it on failure.
#ifndef VANTREL_PLATFORM_ERROR_H_
#define VANTREL_PLATFORM_ERROR_H_

#include <string>

namespace vantrel {

struct Error {
    bool not_found = false;  // what was asked for (or a folder on its way) does not exist
    std::string text;        // the system's own words
    std::string path;        // the path it was about, where one call has several
};

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_ERROR_H_
