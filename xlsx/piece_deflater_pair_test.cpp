// Tests of pieces deflated on two threads: written in their order, the same
// bytes as one deflater gives; a second thread that fails or cannot start.
#include "xlsx/piece_deflater_pair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "xlsx/raw_inflate_for_tests.h"

namespace vantrel {
namespace {

constexpr size_t kFull = PieceDeflater::kMaxPiece;

// Full pieces in runs of one, two and three, short ones and empty ones
// between them, as streams of rows end.
std::vector<std::string> pieces() {
    std::vector<std::string> out;
    uint32_t seed = 1;
    auto text = [&](size_t size) {
        std::string piece;
        while (piece.size() < size) {
            seed = seed * 1103515245u + 12345u;
            piece += "<row r=\"" + std::to_string(seed >> 12) + "\"><c><v>1</v></c></row>";
        }
        piece.resize(size);
        return piece;
    };
    for (size_t size : {kFull, size_t{1000}, kFull, kFull, size_t{0}, kFull, kFull, kFull,
                        size_t{77}, size_t{0}, kFull}) {
        out.push_back(text(size));
    }
    return out;
}

// What the pair writes for `all`, flushed after each short piece.
std::string through_pair(const std::vector<std::string>& all, bool* ok) {
    std::string written;
    auto write = [&](std::string_view deflated) {
        written += deflated;
        return true;
    };
    PieceDeflaterPair pair(/*alone_before_second=*/0);
    *ok = true;
    for (const std::string& piece : all) {
        std::copy(piece.begin(), piece.end(), pair.buffer());
        *ok = pair.put(piece.size(), write) && *ok;
        if (piece.size() < kFull) *ok = pair.flush(write) && *ok;
    }
    *ok = pair.flush(write) && *ok;
    pair.finish();
    return written;
}

TEST(PieceDeflaterPair, WritesThePiecesInOrderAsOneDeflaterWould) {
    const std::vector<std::string> all = pieces();
    std::string alone, text;
    PieceDeflater deflater;
    for (const std::string& piece : all) {
        alone += *deflater.deflate(piece);
        text += piece;
    }
    // With the second thread, and with none to be had.
    for (WorkerFault fault : {WorkerFault::kNone, WorkerFault::kCannotStart}) {
        inject_worker_fault(worker_name::kSecondRowsDeflater, fault);
        bool ok = false;
        const std::string written = through_pair(all, &ok);
        inject_worker_fault(worker_name::kSecondRowsDeflater, WorkerFault::kNone);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(written == alone);
        EXPECT_TRUE(inflate_raw(written, /*ended=*/false) == text);
    }
}

TEST(PieceDeflaterPair, AFailureOfTheSecondOrOfTheWritingIsSaid) {
    const std::vector<std::string> all = pieces();
    // The second throws: the piece it had is missed, and finish() says why.
    inject_worker_fault(worker_name::kSecondRowsDeflater, WorkerFault::kThrows);
    bool ok = true;
    EXPECT_THROW(through_pair(all, &ok), std::bad_alloc);
    inject_worker_fault(worker_name::kSecondRowsDeflater, WorkerFault::kNone);
    EXPECT_FALSE(ok);
    // The writing fails at its second piece: the pieces after it are still
    // taken, and the second ends well.
    PieceDeflaterPair pair(/*alone_before_second=*/0);
    int writes = 0;
    auto write = [&](std::string_view) { return ++writes != 2; };
    std::vector<bool> put;
    for (const std::string& piece : all) {
        std::copy(piece.begin(), piece.end(), pair.buffer());
        put.push_back(pair.put(piece.size(), write));
    }
    EXPECT_FALSE(put[1]);  // it wrote piece 0, then failed on its own
    EXPECT_TRUE(put[3]);
    EXPECT_TRUE(pair.flush(write));
    EXPECT_NO_THROW(pair.finish());
}

}  // namespace
}  // namespace vantrel
