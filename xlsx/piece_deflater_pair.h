// Pieces deflated on two threads and handed on in their order: while a full
// piece is deflated by a worker of its own, the thread that owns the pair
// fills and deflates the piece after it. Compressing is most of a large
// sheet's writing; this halves it. Only a long run of full pieces (a large
// sheet's rows) is shared out: the second thread's compressor and buffer,
// about a megabyte, are had only where they pay.
//
// Threads: the owner (one thread) makes the pair and calls all its members.
// The second deflater is a Worker the owner starts when it first hands a
// piece over and joins in finish() or the destructor. A piece handed over is
// the second's to read until the owner has taken its deflated bytes; those
// bytes are the second's until the owner hands it the next piece.
#ifndef VANTREL_XLSX_PIECE_DEFLATER_PAIR_H_
#define VANTREL_XLSX_PIECE_DEFLATER_PAIR_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/bounded_queue.h"
#include "base/worker.h"
#include "xlsx/piece_deflater.h"

namespace vantrel {

class PieceDeflaterPair {
  public:
    // Takes a piece's deflated bytes; false when they could not be kept.
    using Write = std::function<bool(std::string_view deflated)>;

    // Full pieces are shared out from the one after the first
    // `alone_before_second` in a row on (a short piece ends a run).
    static constexpr int kAloneBeforeSecond = 64;  // 16 MiB
    explicit PieceDeflaterPair(int alone_before_second = kAloneBeforeSecond);
    // Waits for the second deflater (a failure it had is dropped: finish()
    // says it).
    ~PieceDeflaterPair();
    PieceDeflaterPair(const PieceDeflaterPair&) = delete;
    PieceDeflaterPair& operator=(const PieceDeflaterPair&) = delete;

    // Where the next piece is to be filled: PieceDeflater::kMaxPiece bytes.
    char* buffer() { return buffers_[next_].data(); }

    // Deflates the first `size` bytes of buffer() and gives `write`, in
    // order, every piece deflated until then; a full piece may be left
    // deflating on the second thread (flush() waits for it). False when a
    // piece could not be deflated or `write` said false. Throws
    // std::bad_alloc when a compressor's memory cannot be had.
    bool put(size_t size, const Write& write);

    // Gives `write` the piece still deflating on the second thread, if one
    // is; false as above.
    bool flush(const Write& write);

    // Ends the second deflater, rethrowing what it threw. The pieces put
    // must have been flushed.
    void finish();

  private:
    void deflate_handed();

    std::string buffers_[2];
    int next_ = 0;
    const int alone_before_second_;
    int full_in_a_row_ = 0;
    std::optional<PieceDeflater> own_;
    bool handed_one_ = false;  // a piece deflating on the second, not yet written
    bool no_second_ = false;   // its thread could not be started
    BoundedQueue<std::string_view> handed_;
    BoundedQueue<std::optional<std::string_view>> deflated_;
    // Last, so destroyed first: joined while what its work uses still is.
    Worker second_;
};

}  // namespace vantrel

#endif  // VANTREL_XLSX_PIECE_DEFLATER_PAIR_H_
