// The library's malloc, calloc and realloc, and zlib's deflateInit2_ (whose
// allocations are zlib's own), through the GNU linker's --wrap (set on the
// links that take the library, CMakeLists.txt): every call from the
// statically linked code comes here first. The C++ code's own
// allocations (operator new, in the shared C++ library) do not, and throw
// std::bad_alloc as usual.
#include <zlib.h>

#include <cstddef>

#include "xlsx/library_memory.h"

namespace vantrel {

bool library_allocations_watched() { return true; }

}  // namespace vantrel

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* old, size_t size);

void* __wrap_malloc(size_t size) {
    void* p = __real_malloc(size);
    if (p != nullptr || size == 0) return p;
    return vantrel::after_library_allocation_failure(
        [](void*, size_t n, size_t) { return __real_malloc(n); }, nullptr, size, 0);
}

void* __wrap_calloc(size_t count, size_t size) {
    void* p = __real_calloc(count, size);
    if (p != nullptr || count == 0 || size == 0) return p;
    return vantrel::after_library_allocation_failure(
        [](void*, size_t n, size_t m) { return __real_calloc(n, m); }, nullptr, count, size);
}

void* __wrap_realloc(void* old, size_t size) {
    void* p = __real_realloc(old, size);
    if (p != nullptr || size == 0) return p;
    // A failed realloc leaves `old` as it was: it can be tried again.
    return vantrel::after_library_allocation_failure(
        [](void* block, size_t n, size_t) { return __real_realloc(block, n); }, old, size, 0);
}

int __real_deflateInit2_(z_streamp stream, int level, int method, int window_bits, int mem_level,
                         int strategy, const char* version, int stream_size);

// A zip entry's stream that zlib could not allocate: the library would only
// say "zip error"; counted as its allocations are, and tried once more.
int __wrap_deflateInit2_(z_streamp stream, int level, int method, int window_bits, int mem_level,
                         int strategy, const char* version, int stream_size) {
    int result = __real_deflateInit2_(stream, level, method, window_bits, mem_level, strategy,
                                      version, stream_size);
    if (result != Z_MEM_ERROR) return result;
    vantrel::after_library_stream_failure();
    return __real_deflateInit2_(stream, level, method, window_bits, mem_level, strategy, version,
                                stream_size);
}
}
