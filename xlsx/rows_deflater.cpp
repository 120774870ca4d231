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
    worker_.join();
    // What the deflating held is let go before the save goes on.
    deflater_.reset();
    std::string().swap(piece_);
    return done_;
}

void RowsDeflater::run() {
    // Once a stream failed, the streams after it are only drained: their
    // writer goes on until the save, which then fails with this.
    std::exception_ptr failure;
    while (std::optional<int> reader = waiting_.pop()) {
        if (!failure) {
            try {
                fail_if_injected(worker_name::kRowsDeflater);
                // Nothing else touches the spill file while the worker runs.
                std::optional<uint64_t> end = seek_stream_end(spill_);
                std::optional<DeflatedRows> rows = deflate_stream(*reader, end.value_or(0));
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
}

std::optional<DeflatedRows> RowsDeflater::deflate_stream(int reader, uint64_t offset) {
    DeflatedRows rows;
    rows.offset = offset;
    if (!deflater_) deflater_.emplace();
    // Pieces of the most the deflater takes: the larger, the better the
    // rows compress (each piece is compressed alone).
    piece_.resize(PieceDeflater::kMaxPiece);
    bool whole = true;
    // Read to the end even after a failure: the writer must never wait on
    // a pipe that nobody drains.
    long n = 1;
    while (n > 0) {
        size_t filled = 0;
        while (filled < piece_.size() &&
               (n = read_pipe(reader, piece_.data() + filled, piece_.size() - filled)) > 0) {
            filled += static_cast<size_t>(n);
        }
        rows.size += filled;
        rows.crc = libdeflate_crc32(rows.crc, piece_.data(), filled);
        if (!whole) continue;
        std::optional<std::string_view> out =
            deflater_->deflate(std::string_view(piece_.data(), filled));
        if (!out) {
            whole = false;
        } else if (!out->empty() &&
                   std::fwrite(out->data(), 1, out->size(), spill_) != out->size()) {
            const int error = errno;
            whole = false;
            if (failure_.empty()) {
                failure_ = std::string("the rows' spill file could not be written: ") +
                           std::strerror(error);
            }
        }
        rows.deflated_size += out ? out->size() : 0;
    }
    if (n < 0) whole = false;
    if (!whole) {
        if (failure_.empty()) failure_ = "the rows could not be deflated";
        return std::nullopt;
    }
    return rows;
}

}  // namespace vantrel
