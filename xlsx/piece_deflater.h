// A deflate stream made of pieces compressed apart with libdeflate: each piece
// is compressed alone (none of the piece before it is looked back at) and
// ended as zlib's sync flush ends one, with no final block and on a byte
// boundary, so that pieces deflated on any thread follow one another as one
// stream, and a stream ended by zlib (see raw_deflate.h) may follow them.
#ifndef VANTREL_XLSX_PIECE_DEFLATER_H_
#define VANTREL_XLSX_PIECE_DEFLATER_H_

#include <zlib.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct libdeflate_compressor;

namespace vantrel {

class PieceDeflater {
  public:
    // The largest piece deflate() takes: what one piece holds at most.
    static constexpr size_t kMaxPiece = 1 << 18;

    // Throws std::bad_alloc when the compressor's memory cannot be had.
    PieceDeflater();
    ~PieceDeflater();
    PieceDeflater(const PieceDeflater&) = delete;
    PieceDeflater& operator=(const PieceDeflater&) = delete;

    // The deflated `piece` (at most kMaxPiece bytes; nothing for an empty
    // one), held here until the next call. Nothing either when its end could
    // not be found, which a sound compressor never gives; throws
    // std::bad_alloc as above.
    std::optional<std::string_view> deflate(std::string_view piece);

  private:
    // Ends the stream in `deflated`, compressed from `size` bytes, as a sync
    // flush would: its last block made not the last, then an empty stored
    // block to the next byte boundary.
    bool end_as_sync_flush(std::string* deflated, size_t size);

    libdeflate_compressor* compressor_;
    z_stream inflate_{};  // reads each piece back to find where its blocks end
    bool inflating_ = false;
    std::string compressed_;
    unsigned char inflated_[1 << 15];
};

}  // namespace vantrel

#endif  // VANTREL_XLSX_PIECE_DEFLATER_H_
