// When a zip entry needs the Zip64 extensions. The entry's local header is
// written before its data, so the choice is made from what is known then:
// its size and how large deflate can make it at worst. An entry that does
// not need them goes without: some readers ask to repair a workbook whose
// entries carry Zip64 fields they did not expect.
#ifndef VANTREL_XLSX_ZIP64_NEED_H_
#define VANTREL_XLSX_ZIP64_NEED_H_

#include <cstdint>

namespace vantrel {

// The first size or offset that a zip header's 32-bit field cannot hold
// (0xFFFFFFFF itself marks a value that the Zip64 field holds).
constexpr uint64_t kZip64From = 0xFFFFFFFF;

// The most that raw deflate (zlib's deflateBound for the library's
// settings) makes of `size` bytes, with room for the flushes that end a
// piece on a byte boundary.
uint64_t deflated_at_most(uint64_t size);

// Whether an entry of `size` bytes, deflated to `deflated_bound` at most,
// needs the Zip64 fields: either reaches `from`.
bool needs_zip64(uint64_t size, uint64_t deflated_bound, uint64_t from = kZip64From);

}  // namespace vantrel

#endif  // VANTREL_XLSX_ZIP64_NEED_H_
