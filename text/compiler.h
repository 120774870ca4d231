// The few compiler-specific spellings the program uses, each with a portable
// fallback, so that no other file names a builtin.
#ifndef VANTREL_TEXT_COMPILER_H_
#define VANTREL_TEXT_COMPILER_H_

#include <cstdint>

namespace vantrel {

// The 128-bit product of `a` and `b`, its high half xor its low half, worked
// out on 32-bit halves: the fallback where the compiler has no 128-bit type.
constexpr uint64_t multiply_fold_by_halves(uint64_t a, uint64_t b) {
    const uint64_t a_lo = a & 0xFFFFFFFFu, a_hi = a >> 32, b_lo = b & 0xFFFFFFFFu, b_hi = b >> 32;
    const uint64_t lo_lo = a_lo * b_lo, hi_lo = a_hi * b_lo, lo_hi = a_lo * b_hi,
                   hi_hi = a_hi * b_hi;
    const uint64_t cross = (lo_lo >> 32) + (hi_lo & 0xFFFFFFFFu) + lo_hi;
    const uint64_t high = hi_hi + (hi_lo >> 32) + (cross >> 32);
    const uint64_t low = (cross << 32) | (lo_lo & 0xFFFFFFFFu);
    return low ^ high;
}

// The same, with the compiler's 128-bit type where it has one.
inline uint64_t multiply_fold(uint64_t a, uint64_t b) {
#if defined(__SIZEOF_INT128__)
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
#else
    return multiply_fold_by_halves(a, b);
#endif
}

// A hint that `address` will be read soon; nothing where the compiler has no
// such hint.
inline void prefetch_for_read(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

}  // namespace vantrel

#endif  // VANTREL_TEXT_COMPILER_H_
