// The reserve and the count of the library's failed allocations.
#include "xlsx/library_memory.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

#include "platform/interrupt_cleanup.h"

namespace vantrel {
namespace {

// Enough for the library to finish the row or the part it is writing: its
// largest buffers (a sheet's row of cells, the packager's) are far smaller.
constexpr size_t kReserveSize = 2 << 20;

std::atomic<uint64_t> failures{0};
std::mutex reserve_mutex;
void* reserve = nullptr;

}  // namespace

uint64_t library_allocation_failures() { return failures.load(std::memory_order_acquire); }

void reserve_library_memory() {
    if (!library_allocations_watched()) return;
    std::lock_guard<std::mutex> lock(reserve_mutex);
    // From the C++ library's allocator: the program's own calls to malloc
    // would come back through the wrapper.
    if (reserve == nullptr) reserve = ::operator new(kReserveSize, std::nothrow);
}

void after_library_stream_failure() {
    failures.fetch_add(1, std::memory_order_acq_rel);
    std::lock_guard<std::mutex> lock(reserve_mutex);
    ::operator delete(reserve);
    reserve = nullptr;
}

void* after_library_allocation_failure(void* (*retry)(void*, size_t, size_t), void* old, size_t a,
                                       size_t b) {
    failures.fetch_add(1, std::memory_order_acq_rel);
    {
        std::lock_guard<std::mutex> lock(reserve_mutex);
        ::operator delete(reserve);
        reserve = nullptr;
    }
    if (void* again = retry(old, a, b)) return again;
    // Nothing left to fall back on, and the library would write through a
    // null pointer: end as a failed save ends, without allocating.
    remove_files_left_behind();
    std::fputs("vantrel: out of memory\n", stderr);
    std::_Exit(1);
}

}  // namespace vantrel
