// Icon file parsing: the directory, both kinds of entries, broken files.
#include "ui/ico_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vantrel {
namespace {

// Builds small icon files in memory and checks what parse_ico makes of them: pixel order,
// transparency, skipped forms and rejected data. icon_file writes the directory around entries
// made by bitmap_2x2 and png_header, and the number helpers write low bytes first, as the parser
// reads them. The last test instead reads the icon file from the source tree.
void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8 & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// An icon file holding `entries` (each an image's bytes).
std::string icon_file(const std::vector<std::string>& entries) {
    std::string out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<uint32_t>(entries.size()));
    // The first image follows the 6-byte header and 16 bytes per entry: at 22 for one entry, at 38
    // for two.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(entries.size());
    for (const std::string& e : entries) {
        // The width and height bytes say 2x2 for every entry, PNGs included. That does no harm
        // because the parser takes sizes from the image data. The explicit length keeps the zero
        // bytes in the string.
        out += std::string("\x02\x02\x00\x00", 4);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<uint32_t>(e.size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(e.size());
    }
    for (const std::string& e : entries) out += e;
    return out;
}

// A 2x2 bitmap entry; `bgra` lists the rows bottom-up as stored.
std::string bitmap_2x2(uint32_t bits, const std::string& bgra, const std::string& mask) {
    std::string out;
    put32(out, 40);
    put32(out, 2);
    // Twice the real height of 2, which read_bitmap halves again.
    put32(out, 4);  // colour rows and mask rows
    put16(out, 1);
    put16(out, bits);
    // Fills the header from 16 to its declared 40 bytes; the first of these zeros is the
    // compression field, which must be 0 for the entry to be read.
    for (int i = 0; i < 6; ++i) put32(out, 0);
    return out + bgra + mask;
}

// Only the start of a PNG, 29 bytes without checksum or pixel data. That is enough, since read_png
// looks no further than the height at byte 20.
std::string png_header(uint32_t width, uint32_t height) {
    std::string out("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {width, height}) {
        // High byte first, the opposite of put32, as PNG stores its numbers.
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xFF);
    }
    return out + std::string("\x08\x06\0\0\0", 5);
}

TEST(ParseIco, ReadsPngEntriesWholeAndBitmapsTopRowFirst) {
    // Stored bottom row first: bottom = blue, green; top = red, white (half clear).
    std::string bgra = std::string("\xFF\x00\x00\xFF\x00\xFF\x00\xFF", 8) +
                       std::string("\x00\x00\xFF\xFF\xFF\xFF\xFF\x80", 8);
    std::string png = png_header(48, 48);
    // The mask is all zero and would not matter anyway: pixels with alpha keep it, as the 128 of
    // the white pixel shows.
    std::optional<IcoContents> icon =
        parse_ico(icon_file({bitmap_2x2(32, bgra, std::string(8, '\0')), png}));
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->images.size(), 2u);
    const IcoImage& bmp = icon->images[0];
    EXPECT_EQ(bmp.kind, IcoImage::Kind::kRgba);
    EXPECT_EQ(bmp.width, 2);
    EXPECT_EQ(bmp.height, 2);
    EXPECT_EQ(bmp.rgba, (std::vector<uint8_t>{255, 0, 0, 255, 255, 255, 255, 128,  // top
                                              0, 0, 255, 255, 0, 255, 0, 255}));
    const IcoImage& p = icon->images[1];
    EXPECT_EQ(p.kind, IcoImage::Kind::kPng);
    EXPECT_EQ(p.width, 48);
    EXPECT_EQ(p.png, png);
}

TEST(ParseIco, TakesTransparencyFromTheMaskWhenNoPixelHasAlpha) {
    std::string bgra(16, '\x10');
    // Bytes 3, 7, 11 and 15 are the alpha values; all must be 0 for the mask to be used.
    for (int i = 3; i < 16; i += 4) bgra[i] = 0;
    // Mask rows bottom-up, 4 bytes each: bottom row left pixel clear, top row right.
    std::string mask = std::string("\x80\0\0\0", 4) + std::string("\x40\0\0\0", 4);
    std::optional<IcoContents> icon = parse_ico(icon_file({bitmap_2x2(32, bgra, mask)}));
    ASSERT_TRUE(icon);
    const std::vector<uint8_t>& rgba = icon->images.at(0).rgba;
    // Alpha in output order: top left, top right, bottom left, bottom right.
    EXPECT_EQ((std::vector<int>{rgba[3], rgba[7], rgba[11], rgba[15]}),
              (std::vector<int>{255, 0, 0, 255}));
}

TEST(ParseIco, SkipsBitmapsOfOtherDepths) {
    std::optional<IcoContents> icon =
        parse_ico(icon_file({bitmap_2x2(8, std::string(64, '\0'), ""), png_header(16, 16)}));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->skipped, 1);
    ASSERT_EQ(icon->images.size(), 1u);
    EXPECT_EQ(icon->images[0].kind, IcoImage::Kind::kPng);
}

TEST(ParseIco, RejectsWhatIsNoIconOrPointsOutsideTheFile) {
    std::string good = icon_file({png_header(16, 16)});
    std::string entry_too_long = good;
    // Byte 14 is the low byte of the size field, 8 into the entry at 6. It raises the size from 29
    // to 127, while the file has 51 bytes.
    entry_too_long[14] = '\x7F';  // size of the entry
    // 8 of the 16 colour bytes that a 2x2 bitmap needs.
    std::string cut_bitmap = icon_file({bitmap_2x2(32, std::string(8, '\0'), "")});
    struct Case {
        const char* name;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"a cursor file", std::string("\0\0\x02\0\x01\0", 6) + good.substr(6)},
        {"no entries", std::string("\0\0\x01\0\0\0", 6)},
        {"directory cut short", good.substr(0, 12)},
        {"entry beyond the end", entry_too_long},
        {"bitmap rows cut short", cut_bitmap},
        {"a PNG without header", icon_file({std::string("\x89PNG\r\n\x1a\n", 8)})},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse_ico(c.data, &error)) << c.name;
        // Every rejection must also give a reason.
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(ParseIco, ReadsTheProgramsIcon) {
    std::ifstream in(VANTREL_SOURCE_DIR "/resources/icon.ico", std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    std::optional<IcoContents> icon = parse_ico(data.str());
    // An icon file that cannot be opened leaves the data empty and fails here.
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->skipped, 0);
    std::vector<int> sizes;
    for (const IcoImage& image : icon->images) {
        EXPECT_EQ(image.width, image.height);
        sizes.push_back(image.width);
    }
    // In the order of the directory. The 256 shows that sizes come from the images, as a one-byte
    // directory field cannot hold it.
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 256}));
}

}  // namespace
}  // namespace vantrel
