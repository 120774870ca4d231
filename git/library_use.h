// libgit2 kept initialised while an object that uses it lives (the library
// counts its initialisations).
#ifndef VANTREL_GIT_LIBRARY_USE_H_
#define VANTREL_GIT_LIBRARY_USE_H_

#include <git2.h>

namespace vantrel {

struct LibraryUse {
    LibraryUse() { git_libgit2_init(); }
    ~LibraryUse() { git_libgit2_shutdown(); }
    LibraryUse(const LibraryUse&) = delete;
    LibraryUse& operator=(const LibraryUse&) = delete;
};

}  // namespace vantrel

#endif  // VANTREL_GIT_LIBRARY_USE_H_
