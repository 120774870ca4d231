// Pieces compressed by libdeflate, their ends found by zlib's inflate.
//
// libdeflate compresses a whole buffer into a complete stream: its last block
// is marked final and it ends wherever that block ends, padded to a byte.
// libdeflate tells neither where that block starts nor the bit it ends on;
// zlib's inflate does, stopping at each block boundary (Z_BLOCK) with the
// bits it left unused, which is how zlib's own example joins deflate streams.
#include "xlsx/piece_deflater.h"

#include <libdeflate.h>

#include <new>

namespace vantrel {
namespace {

// Chosen by measurement on the reports' sheet XML (bench/deflate_level): the
// lowest level that deflates every kind of sheet no larger than zlib's
// default level does (level 5 makes a summary sheet's many alike rows 13%
// larger), in about a third of zlib's time.
constexpr int kLevel = 6;

// Zlib's stored block of no bytes after its three header bits and padding:
// its length and the length's complement.
constexpr char kEmptyStoredLengths[] = {'\0', '\0', '\xff', '\xff'};

}  // namespace

PieceDeflater::PieceDeflater() : compressor_(libdeflate_alloc_compressor(kLevel)) {
    if (compressor_ == nullptr) throw std::bad_alloc();
    int started = inflateInit2(&inflate_, -MAX_WBITS);
    if (started == Z_MEM_ERROR) {
        libdeflate_free_compressor(compressor_);
        throw std::bad_alloc();
    }
    inflating_ = started == Z_OK;
}

PieceDeflater::~PieceDeflater() {
    if (inflating_) inflateEnd(&inflate_);
    libdeflate_free_compressor(compressor_);
}

std::optional<std::string_view> PieceDeflater::deflate(std::string_view piece) {
    if (piece.empty()) return std::string_view();
    if (piece.size() > kMaxPiece || !inflating_) return std::nullopt;
    compressed_.resize(libdeflate_deflate_compress_bound(compressor_, piece.size()));
    size_t size = libdeflate_deflate_compress(compressor_, piece.data(), piece.size(),
                                              compressed_.data(), compressed_.size());
    if (size == 0) return std::nullopt;  // the bound is enough: never
    compressed_.resize(size);
    if (!end_as_sync_flush(&compressed_, piece.size())) return std::nullopt;
    return std::string_view(compressed_);
}

bool PieceDeflater::end_as_sync_flush(std::string* deflated, size_t size) {
    if (inflateReset(&inflate_) != Z_OK) return false;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(deflated->data());
    inflate_.next_in = bytes;
    inflate_.avail_in = static_cast<uInt>(deflated->size());
    // Bit offsets in `deflated`: where the block being read began, and where
    // the last one ends once it is read.
    size_t block_start = 0;
    for (;;) {
        // What is inflated is not kept: zlib keeps the window it needs.
        if (inflate_.avail_out == 0) {
            inflate_.next_out = inflated_;
            inflate_.avail_out = sizeof inflated_;
        }
        int result = inflate(&inflate_, Z_BLOCK);
        if (result != Z_OK && result != Z_STREAM_END) return false;
        const int type = inflate_.data_type;
        // Stopped right after a block's end: bits of the last byte read that
        // belong to what follows.
        if ((type & 128) != 0) {
            size_t end = (inflate_.next_in - bytes) * size_t{8} - (type & 7);
            if ((type & 64) != 0) {
                // That was the last block: it must have given the piece whole.
                if (inflate_.total_out != size) return false;
                bytes[block_start / 8] &= static_cast<unsigned char>(~(1u << (block_start % 8)));
                // The empty stored block: three zero bits from `end` (the
                // padding is zero already), then zero bits to the byte.
                const unsigned used_in_last = end % 8;
                if (used_in_last != 0) {
                    bytes[end / 8] &= static_cast<unsigned char>((1u << used_in_last) - 1);
                }
                // May move the bytes: `bytes` is not used after it.
                deflated->resize((end + 3 + 7) / 8, '\0');
                deflated->append(kEmptyStoredLengths, sizeof kEmptyStoredLengths);
                return true;
            }
            block_start = end;
        }
        if (result == Z_STREAM_END ||
            (inflate_.avail_in == 0 && inflate_.avail_out != 0 && (type & 128) == 0)) {
            return false;
        }
    }
}

}  // namespace vantrel
