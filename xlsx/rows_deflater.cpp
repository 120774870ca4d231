// The worker that deflates the rows' streams, one after the other.
#include "xlsx/rows_deflater.h"

#include <libdeflate.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "platform/stream_pipe.h"
#include "platform/stream_seek.h"
#include "xlsx/piece_deflater.h"
#include "xlsx/piece_deflater_pair.h"

namespace vantrel {
namespace {

// Streams opened but not yet taken by the worker, at most: the writer waits
// beyond this, so that a run of small sheets holds few pipes open.
constexpr size_t kMaxWaiting = 8;

// Reads a pipe to its end, keeping nothing and allocating nothing: the
// writer must never wait on a pipe that nobody drains, even once memory ran
// out.
void drain_pipe(int reader) {
    char sink[4096];
    while (read_pipe(reader, sink, sizeof sink) > 0) {
    }
}

}  // namespace

RowsDeflater::RowsDeflater(FILE* spill) : spill_(spill), waiting_(kMaxWaiting) {}

RowsDeflater::~RowsDeflater() { waiting_.close(); }

FILE* RowsDeflater::open_stream() {
    if (no_worker_ || waiting_.closed()) return nullptr;
    std::optional<StreamPipe> pipe = open_stream_pipe();
    if (!pipe) return nullptr;
    if (!worker_.started() && !worker_.start(worker_name::kRowsDeflater, [this] { run(); })) {
        no_worker_ = true;
    }
    int reader = pipe->reader;
    if (no_worker_ || !waiting_.push(std::move(reader))) {
        std::fclose(pipe->writer);
        close_pipe_reader(pipe->reader);
        return nullptr;
    }
    return pipe->writer;
}

std::vector<std::optional<DeflatedRows>> RowsDeflater::finish() {
    waiting_.close();
    // What the deflating held went with the worker's work.
    worker_.join();
    return done_;
}

void RowsDeflater::run() {
    // Once a stream failed, the streams after it are only drained: their
    // writer goes on until the save, which then fails with this.
    std::exception_ptr failure;
    // Its second thread is this worker's to start and join.
    PieceDeflaterPair deflater;
    while (std::optional<int> reader = waiting_.pop()) {
        if (!failure) {
            try {
                fail_if_injected(worker_name::kRowsDeflater);
                // Nothing else touches the spill file while the worker runs.
                std::optional<uint64_t> end = seek_stream_end(spill_);
                std::optional<DeflatedRows> rows =
                    deflate_stream(*reader, end.value_or(0), deflater);
                if (!end) {
                    rows.reset();
                    if (failure_.empty()) failure_ = "the rows' spill file could not be read";
                }
                done_.push_back(rows);
            } catch (...) {
                failure = std::current_exception();
                waiting_.close();  // the sheets after it keep their rows
            }
        }
        drain_pipe(*reader);
        close_pipe_reader(*reader);
    }
    if (failure) std::rethrow_exception(failure);
    deflater.finish();
}

std::optional<DeflatedRows> RowsDeflater::deflate_stream(int reader, uint64_t offset,
                                                         PieceDeflaterPair& deflater) {
    DeflatedRows rows;
    rows.offset = offset;
    auto write = [&](std::string_view deflated) {
        if (std::fwrite(deflated.data(), 1, deflated.size(), spill_) != deflated.size()) {
            const int error = errno;
            if (failure_.empty()) {
                failure_ = std::string("the rows' spill file could not be written: ") +
                           std::strerror(error);
            }
            return false;
        }
        rows.deflated_size += deflated.size();
        return true;
    };
    bool whole = true;
    // Read to the end even after a failure: the writer must never wait on
    // a pipe that nobody drains.
    long n = 1;
    while (n > 0) {
        // Pieces of the most the deflater takes: the larger, the better the
        // rows compress (each piece is compressed alone).
        char* piece = deflater.buffer();
        size_t filled = 0;
        while (filled < PieceDeflater::kMaxPiece &&
               (n = read_pipe(reader, piece + filled, PieceDeflater::kMaxPiece - filled)) > 0) {
            filled += static_cast<size_t>(n);
        }
        rows.size += filled;
        rows.crc = libdeflate_crc32(rows.crc, piece, filled);
        if (whole) whole = deflater.put(filled, write);
    }
    // The piece still deflating is taken even after a failure: the next
    // stream starts with none.
    whole = deflater.flush(write) && whole && n == 0;
    if (!whole) {
        if (failure_.empty()) failure_ = "the rows could not be deflated";
        return std::nullopt;
    }
    return rows;
}

}  // namespace vantrel
