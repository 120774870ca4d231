// Sheets' rows deflated on a worker thread while the workbook writes them.
// A sheet's rows (row_writer.h's, and the library's own) are written to a
// pipe instead of the library's spill file; the one worker drains the pipes
// in the order they were opened, each into a raw deflate stream of its own
// (compressed in pieces, see piece_deflater.h, on this worker and a second
// one of its own, see piece_deflater_pair.h) ended on a byte boundary (so
// that the sheet's part can be put together around it, see
// sheet_part_writer.h), appended to one spill file. The
// output depends only on the bytes written, never on the timing.
//
// Threads: the thread that makes a RowsDeflater opens the streams, writes
// them and calls finish(); the worker owns the spill file and the results
// until finish() has joined it.
#ifndef VANTREL_XLSX_ROWS_DEFLATER_H_
#define VANTREL_XLSX_ROWS_DEFLATER_H_

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/bounded_queue.h"
#include "base/worker.h"
#include "xlsx/piece_deflater_pair.h"

namespace vantrel {

// Where a stream's deflated rows lie in the spill file, and what they hold.
struct DeflatedRows {
    uint64_t offset = 0;         // in the spill file
    uint64_t deflated_size = 0;  // bytes there
    uint64_t size = 0;           // bytes written to the stream
    uint32_t crc = 0;            // CRC-32 of those bytes
};

class RowsDeflater {
  public:
    // Deflates into `spill` (a file open for writing and reading, kept by
    // the caller) from its current end.
    explicit RowsDeflater(FILE* spill);
    // Waits for the worker (a failure it had is dropped: finish() says it).
    ~RowsDeflater();
    RowsDeflater(const RowsDeflater&) = delete;
    RowsDeflater& operator=(const RowsDeflater&) = delete;

    // A stream for rows, numbered from 0 in the order opened; nullptr when no
    // pipe or worker could be had (the caller writes the rows as before).
    // The stream before it must have been closed (fclose) first: only one
    // is open at a time.
    FILE* open_stream();

    // Waits until every stream opened (and closed) is deflated and returns
    // what became of each, by number: nullopt for one whose rows could not
    // be read or spilled whole. Rethrows what the worker threw (memory that
    // could not be had). No stream may be opened afterwards.
    std::vector<std::optional<DeflatedRows>> finish();

    // Why a stream's rows were not spilled whole, the first time one was
    // not; "" while none. After finish().
    const std::string& failure() const { return failure_; }

  private:
    void run();
    std::optional<DeflatedRows> deflate_stream(int reader, uint64_t offset,
                                               PieceDeflaterPair& deflater);

    FILE* spill_;
    // The readers of the streams opened and not yet taken by the worker.
    BoundedQueue<int> waiting_;
    bool no_worker_ = false;  // its thread could not be started
    // The worker's until finish() joins it.
    std::vector<std::optional<DeflatedRows>> done_;
    std::string failure_;
    // Last, so destroyed first: joined while what its work uses still is.
    Worker worker_;
};

}  // namespace vantrel

#endif  // VANTREL_XLSX_ROWS_DEFLATER_H_
