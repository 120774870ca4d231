// When a zip entry needs the Zip64 extensions.
#include "xlsx/zip64_need.h"

#include <limits>

namespace vantrel {

uint64_t deflated_at_most(uint64_t size) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    const uint64_t growth = (size >> 12) + (size >> 14) + (size >> 25) + 64;
    return size > kMax - growth ? kMax : size + growth;
}

bool needs_zip64(uint64_t size, uint64_t deflated_bound, uint64_t from) {
    return size >= from || deflated_bound >= from;
}

}  // namespace vantrel
