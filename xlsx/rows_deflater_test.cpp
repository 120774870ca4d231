// Tests of the rows' streams deflated on the worker: each stream's range of
// the spill file inflates to exactly what was written, in the order opened,
// however many streams wait.
#include "xlsx/rows_deflater.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <new>
#include <string>
#include <vector>

#include "xlsx/raw_inflate_for_tests.h"

namespace vantrel {
namespace {

std::string rows_text(size_t rows, uint32_t seed) {
    std::string text;
    for (size_t i = 0; i < rows; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += "<row r=\"" + std::to_string(i + 1) + "\"><c><v>" + std::to_string(seed >> 8) +
                "</v></c></row>";
    }
    return text;
}

TEST(RowsDeflater, EachStreamInflatesToWhatWasWrittenInOrder) {
    // Empty, small, several MiB, and a run of small ones beyond the streams
    // that may wait at once.
    std::vector<std::string> written = {"", "<row r=\"1\"/>", rows_text(120000, 7)};
    for (uint32_t i = 0; i < 20; ++i) written.push_back(rows_text(50 + i, i));
    FILE* spill = std::tmpfile();
    ASSERT_NE(spill, nullptr);
    std::vector<std::optional<DeflatedRows>> done;
    {
        RowsDeflater deflater(spill);
        for (const std::string& text : written) {
            FILE* stream = deflater.open_stream();
            ASSERT_NE(stream, nullptr);
            // In pieces of odd sizes, as the library's small writes come.
            for (size_t at = 0; at < text.size(); at += 777) {
                size_t n = std::min<size_t>(777, text.size() - at);
                ASSERT_EQ(std::fwrite(text.data() + at, 1, n, stream), n);
            }
            ASSERT_EQ(std::fclose(stream), 0);
        }
        done = deflater.finish();
        EXPECT_EQ(deflater.open_stream(), nullptr);  // none after the finish
    }
    ASSERT_EQ(done.size(), written.size());
    uint64_t next = 0;
    for (size_t i = 0; i < written.size(); ++i) {
        ASSERT_TRUE(done[i]) << i;
        const DeflatedRows& rows = *done[i];
        EXPECT_EQ(rows.offset, next) << i;  // one after the other
        next = rows.offset + rows.deflated_size;
        EXPECT_EQ(rows.size, written[i].size());
        EXPECT_EQ(rows.crc,
                  crc32_z(0, reinterpret_cast<const Bytef*>(written[i].data()), written[i].size()));
        std::string deflated(rows.deflated_size, '\0');
        ASSERT_EQ(std::fseek(spill, static_cast<long>(rows.offset), SEEK_SET), 0);
        ASSERT_EQ(std::fread(deflated.data(), 1, deflated.size(), spill), deflated.size());
        EXPECT_TRUE(inflate_raw(deflated, /*ended=*/false) == written[i]) << i;
    }
    EXPECT_LT(done[2]->deflated_size * 3, done[2]->size);  // it did compress
    std::fclose(spill);
}

TEST(RowsDeflater, ItsSecondThreadsFailureReachesFinish) {
    // A stream long enough for the second deflater to have some of it.
    const std::string text = rows_text(420000, 3);
    ASSERT_GT(text.size(), (PieceDeflaterPair::kAloneBeforeSecond + 3) * PieceDeflater::kMaxPiece);
    for (WorkerFault fault : {WorkerFault::kThrows, WorkerFault::kCannotStart}) {
        const bool throws = fault == WorkerFault::kThrows;
        SCOPED_TRACE(throws ? "throws" : "no thread");
        FILE* spill = std::tmpfile();
        ASSERT_NE(spill, nullptr);
        inject_worker_fault(worker_name::kSecondRowsDeflater, fault);
        {
            RowsDeflater deflater(spill);
            FILE* stream = deflater.open_stream();
            ASSERT_NE(stream, nullptr);
            ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), stream), text.size());
            ASSERT_EQ(std::fclose(stream), 0);
            if (throws) {
                EXPECT_THROW(deflater.finish(), std::bad_alloc);
            } else {
                std::vector<std::optional<DeflatedRows>> done = deflater.finish();
                ASSERT_TRUE(done.size() == 1 && done[0]);
                std::string deflated(done[0]->deflated_size, '\0');
                std::rewind(spill);
                ASSERT_EQ(std::fread(deflated.data(), 1, deflated.size(), spill), deflated.size());
                EXPECT_TRUE(inflate_raw(deflated, /*ended=*/false) == text);
            }
        }
        inject_worker_fault(worker_name::kSecondRowsDeflater, WorkerFault::kNone);
        std::fclose(spill);
    }
}

}  // namespace
}  // namespace vantrel
