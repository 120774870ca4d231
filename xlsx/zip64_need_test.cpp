// Tests of the Zip64 choice: an entry gets the fields when its size or its
// deflated size at worst reaches 4 GiB, and the bound holds for data that
// deflate cannot shrink.
#include "xlsx/zip64_need.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "xlsx/raw_deflate.h"

namespace vantrel {
namespace {

TEST(Zip64Need, OnlyAnEntryThatMayReachTheLimitNeedsIt) {
    constexpr uint64_t kGiB = uint64_t{1} << 30;
    struct Case {
        uint64_t size;
        bool needs;
    };
    const Case cases[] = {
        {0, false},
        {300'000, false},
        {3 * kGiB, false},
        {kZip64From - 2 * (kZip64From >> 12), false},
        // Deflate may grow it past the limit.
        {kZip64From - 1000, true},
        {kZip64From, true},
        {5 * kGiB, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(needs_zip64(c.size, deflated_at_most(c.size)), c.needs) << c.size;
    }
    // A deflated size alone that reaches the limit is enough.
    EXPECT_TRUE(needs_zip64(1000, kZip64From));
    // No size wraps around.
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    EXPECT_EQ(deflated_at_most(kMax - 10), kMax);
}

TEST(Zip64Need, TheBoundHoldsForDataThatDoesNotShrink) {
    // Pseudo-random bytes, deflated as the sheet's pieces are: a piece ended
    // on a byte boundary, then the end of the part.
    for (size_t size : {size_t{0}, size_t{1}, size_t{5000}, size_t{3} << 20}) {
        std::string data(size, '\0');
        uint32_t seed = 12345;
        for (char& c : data) {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<char>(seed >> 24);
        }
        std::string out;
        RawDeflate deflate;
        ASSERT_TRUE(deflate.add(data.data(), data.size(), Z_SYNC_FLUSH, &out));
        ASSERT_TRUE(deflate.add(nullptr, 0, Z_FINISH, &out));
        EXPECT_GE(out.size(), size);  // it did not shrink
        EXPECT_LE(out.size(), deflated_at_most(size)) << size;
    }
}

}  // namespace
}  // namespace vantrel
