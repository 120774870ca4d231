// Tests of pieces deflated apart: joined in their order and ended by zlib,
// they inflate as one stream to the pieces one after the other, whatever
// blocks libdeflate chose for each (stored, fixed, dynamic, several).
#include "xlsx/piece_deflater.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "xlsx/raw_deflate.h"
#include "xlsx/raw_inflate_for_tests.h"

namespace vantrel {
namespace {

uint32_t next_random(uint32_t* seed) {
    *seed = *seed * 1103515245u + 12345u;
    return *seed >> 8;
}

std::string noise(size_t size, uint32_t seed) {
    std::string text;
    while (text.size() < size) text += static_cast<char>(next_random(&seed));
    return text;
}

std::string rows(size_t count, uint32_t seed) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += "<row r=\"" + std::to_string(i + 1) + "\"><c t=\"s\"><v>" +
                std::to_string(next_random(&seed) % 1000) + "</v></c></row>";
    }
    return text;
}

TEST(PieceDeflater, PiecesJoinIntoOneStreamOfTheirBytes) {
    // Pieces of many sizes (their last blocks end on any bit of a byte), in
    // stored blocks (noise), fixed codes (a few bytes), one dynamic block,
    // and several blocks (a full piece whose statistics change half-way).
    std::vector<std::string> pieces = {"", "a", "<row/>", noise(100, 1), noise(70000, 2)};
    for (uint32_t i = 0; i < 24; ++i) pieces.push_back(rows(20 + i * 7, i));
    std::string mixed = rows(30000, 5).substr(0, PieceDeflater::kMaxPiece / 2);
    mixed += noise(PieceDeflater::kMaxPiece - mixed.size(), 6);
    pieces.push_back(mixed);
    pieces.push_back(rows(30000, 9).substr(0, PieceDeflater::kMaxPiece));

    PieceDeflater deflater;
    std::string joined, expected;
    for (const std::string& piece : pieces) {
        std::optional<std::string_view> deflated = deflater.deflate(piece);
        ASSERT_TRUE(deflated);
        const std::string alone(*deflated);
        EXPECT_EQ(alone.empty(), piece.empty());
        if (!piece.empty()) {  // each ends as a sync flush ends
            ASSERT_GE(alone.size(), 4u);
            EXPECT_EQ(alone.substr(alone.size() - 4), std::string("\0\0\xff\xff", 4));
        }
        joined += alone;
        expected += piece;
    }
    RawDeflate end;
    ASSERT_TRUE(end.add("</sheetData>", 12, Z_FINISH, &joined));
    expected += "</sheetData>";
    EXPECT_TRUE(inflate_raw(joined, /*ended=*/true) == expected);
    EXPECT_LT(joined.size() * 2, expected.size());  // it did compress
}

TEST(PieceDeflater, RefusesAPieceBeyondItsLargest) {
    PieceDeflater deflater;
    EXPECT_FALSE(deflater.deflate(std::string(PieceDeflater::kMaxPiece + 1, 'x')));
}

}  // namespace
}  // namespace vantrel
