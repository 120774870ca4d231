// The worker that deflates the rows' streams, one after the other.
#include "xlsx/rows_deflater.h"

#include <zlib.h>

#include <string>
#include <system_error>

#include "platform/stream_pipe.h"
#include "platform/stream_seek.h"
#include "xlsx/raw_deflate.h"

namespace vantrel {
namespace {

// Streams opened but not yet drained, at most: the writer waits beyond this,
// so that a run of small sheets holds few pipes open.
constexpr size_t kMaxWaiting = 8;

}  // namespace

RowsDeflater::RowsDeflater(FILE* spill) : spill_(spill) {}

RowsDeflater::~RowsDeflater() { finish(); }

FILE* RowsDeflater::open_stream() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (finishing_ || worker_failed_) return nullptr;
    changed_.wait(lock, [this] { return waiting_.size() < kMaxWaiting; });
    std::optional<StreamPipe> pipe = open_stream_pipe();
    if (!pipe) return nullptr;
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            worker_failed_ = true;
            fclose(pipe->writer);
            close_pipe_reader(pipe->reader);
            return nullptr;
        }
    }
    waiting_.push_back(pipe->reader);
    changed_.notify_all();
    return pipe->writer;
}

std::vector<std::optional<DeflatedRows>> RowsDeflater::finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finishing_ = true;
        changed_.notify_all();
    }
    if (worker_.joinable()) worker_.join();
    return done_;
}

void RowsDeflater::run() {
    for (;;) {
        int reader;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return !waiting_.empty() || finishing_; });
            if (waiting_.empty()) return;
            reader = waiting_.front();
        }
        // Nothing else touches the spill file while the worker runs.
        std::optional<uint64_t> end = seek_stream_end(spill_);
        std::optional<DeflatedRows> rows = deflate_stream(reader, end.value_or(0));
        if (!end) rows.reset();
        close_pipe_reader(reader);
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.pop_front();
        done_.push_back(rows);
        changed_.notify_all();
    }
}

std::optional<DeflatedRows> RowsDeflater::deflate_stream(int reader, uint64_t offset) {
    DeflatedRows rows;
    rows.offset = offset;
    RawDeflate deflate;
    std::string out;
    std::string in(1 << 16, '\0');
    bool whole = true;
    auto spill_out = [&] {
        if (whole && !out.empty() && std::fwrite(out.data(), 1, out.size(), spill_) != out.size()) {
            whole = false;
        }
        rows.deflated_size += out.size();
        out.clear();
    };
    long n;
    // Read to the end even after a failure: the writer must never wait on
    // a pipe that nobody drains.
    while ((n = read_pipe(reader, in.data(), in.size())) > 0) {
        rows.size += static_cast<uint64_t>(n);
        rows.crc = static_cast<uint32_t>(
            crc32_z(rows.crc, reinterpret_cast<const Bytef*>(in.data()), static_cast<size_t>(n)));
        if (whole && !deflate.add(in.data(), static_cast<size_t>(n), Z_NO_FLUSH, &out)) {
            whole = false;
        }
        if (out.size() >= (1 << 16)) spill_out();
    }
    if (n < 0 || !deflate.add(nullptr, 0, Z_SYNC_FLUSH, &out)) whole = false;
    spill_out();
    if (!whole) return std::nullopt;
    return rows;
}

}  // namespace vantrel
