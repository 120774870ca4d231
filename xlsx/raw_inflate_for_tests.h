// For tests: a raw deflate stream (or the start of one) inflated whole.
#ifndef VANTREL_XLSX_RAW_INFLATE_FOR_TESTS_H_
#define VANTREL_XLSX_RAW_INFLATE_FOR_TESTS_H_

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace vantrel {

// Inflates all of `deflated` and returns what it gives. `ended` says whether
// it must end the stream (else it must stop short of the end, as a piece
// ended by a sync flush does); a failure is reported either way.
inline std::string inflate_raw(const std::string& deflated, bool ended) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    z.avail_in = static_cast<uInt>(deflated.size());
    std::string out;
    char chunk[1 << 16];
    int result;
    do {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        result = inflate(&z, Z_SYNC_FLUSH);
        out.append(chunk, sizeof chunk - z.avail_out);
    } while (result == Z_OK && (z.avail_in > 0 || z.avail_out == 0));
    EXPECT_EQ(z.avail_in, 0u);  // nothing left over
    EXPECT_EQ(result == Z_STREAM_END, ended);
    inflateEnd(&z);
    return out;
}

}  // namespace vantrel

#endif  // VANTREL_XLSX_RAW_INFLATE_FOR_TESTS_H_
