// Sheets' rows deflated on a worker thread while the workbook library writes
// them. The library writes a sheet's rows to a pipe instead of its spill
// file; the one worker drains the pipes in the order they were opened, each
// into a raw deflate stream of its own ended on a byte boundary (so that the
// sheet's part can be put together around it, see sheet_part_writer.h),
// appended to one spill file. The output depends only on the bytes written,
// never on the timing.
#ifndef VANTREL_XLSX_ROWS_DEFLATER_H_
#define VANTREL_XLSX_ROWS_DEFLATER_H_

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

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
    // Waits for the worker.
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
    // be read or spilled whole. No stream may be opened afterwards.
    std::vector<std::optional<DeflatedRows>> finish();

  private:
    void run();
    std::optional<DeflatedRows> deflate_stream(int reader, uint64_t offset);

    FILE* spill_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<int> waiting_;  // readers of the streams not yet drained
    bool finishing_ = false;
    std::vector<std::optional<DeflatedRows>> done_;
    std::thread worker_;
    bool worker_failed_ = false;
};

}  // namespace vantrel

#endif  // VANTREL_XLSX_ROWS_DEFLATER_H_
