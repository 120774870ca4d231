// Raw deflate over zlib.
#include "xlsx/raw_deflate.h"

#include <algorithm>
#include <climits>
#include <new>

namespace vantrel {

// The negative window bits ask zlib for a stream without header or trailer. A failure is only
// recorded here; add() reports it.
RawDeflate::RawDeflate()
    : started_(deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                            Z_DEFAULT_STRATEGY)),
      ok_(started_ == Z_OK) {}

RawDeflate::~RawDeflate() {
    if (ok_) deflateEnd(&stream_);
}

bool RawDeflate::add(const void* data, size_t size, int flush, std::string* out) {
    if (started_ == Z_MEM_ERROR) throw std::bad_alloc();
    if (!ok_) return false;
    const Bytef* next = static_cast<const Bytef*>(data);
    char chunk[1 << 16];
    // zlib counts in unsigned int: a larger input goes in pieces, all but
    // the last without a flush.
    do {
        // Where unsigned int has 32 bits, 5368709120 bytes go as 4294967295 and then 1073741825. A
        // size of 0 still makes one pass, so a flush without data reaches zlib.
        uInt piece = static_cast<uInt>(std::min<size_t>(size, UINT_MAX));
        size -= piece;
        int piece_flush = size == 0 ? flush : Z_NO_FLUSH;
        stream_.next_in = const_cast<Bytef*>(next);
        stream_.avail_in = piece;
        next += piece;
        int result;
        // A chunk filled to the brim may mean more output is waiting, so deflate runs again until
        // it leaves room.
        do {
            stream_.next_out = reinterpret_cast<Bytef*>(chunk);
            stream_.avail_out = sizeof chunk;
            result = deflate(&stream_, piece_flush);
            if (result == Z_STREAM_ERROR) return ok_ = false;
            out->append(chunk, sizeof chunk - stream_.avail_out);
        } while (stream_.avail_out == 0);
        // Z_BUF_ERROR is no failure: it comes when the previous call had exactly filled the chunk
        // and nothing was left to do.
        if (result != Z_OK && result != Z_BUF_ERROR && result != Z_STREAM_END) return ok_ = false;
    } while (size > 0);
    return true;
}

}  // namespace vantrel
