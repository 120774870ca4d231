// One raw deflate stream (no zlib or gzip wrapper) with the parameters that
// the workbook library's zip writer gives zlib, so that what is deflated here
// is deflated as the library would.
#ifndef VANTREL_XLSX_RAW_DEFLATE_H_
#define VANTREL_XLSX_RAW_DEFLATE_H_

#include <zlib.h>

#include <cstddef>
#include <string>

namespace vantrel {

class RawDeflate {
  public:
    RawDeflate();
    ~RawDeflate();
    RawDeflate(const RawDeflate&) = delete;
    RawDeflate& operator=(const RawDeflate&) = delete;

    // Deflates `size` bytes and appends what comes out to `out`. `flush` as
    // zlib's: Z_NO_FLUSH as data comes, Z_SYNC_FLUSH to end a piece on a byte
    // boundary that another stream may follow, Z_FINISH to end the part.
    // False once zlib failed; throws std::bad_alloc when zlib had no memory
    // for the stream.
    bool add(const void* data, size_t size, int flush, std::string* out);

  private:
    z_stream stream_{};
    int started_;  // what deflateInit2 gave
    bool ok_;
};

}  // namespace vantrel

#endif  // VANTREL_XLSX_RAW_DEFLATE_H_
