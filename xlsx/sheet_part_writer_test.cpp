// Tests of the sheet's entry put together around rows deflated apart, or
// deflated whole: it reads back as the whole part, and its local and central headers agree,
// with the Zip64 field in the local header only when the entry needs it
// (forced here by a low limit: a part of 4 GiB is too large for a test).
#include "xlsx/sheet_part_writer.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>

#include "tests/temp_dir.h"
#include "xlsx/zip64_need.h"

namespace vantrel {
namespace {

using testing::TempDir;

uint64_t little_endian(const std::string& bytes, size_t at, int width) {
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The extra fields of a header, by ID.
std::map<uint16_t, std::string> extra_fields(const std::string& extra) {
    std::map<uint16_t, std::string> fields;
    for (size_t at = 0; at + 4 <= extra.size();) {
        size_t size = little_endian(extra, at + 2, 2);
        fields[static_cast<uint16_t>(little_endian(extra, at, 2))] = extra.substr(at + 4, size);
        at += 4 + size;
    }
    return fields;
}

// What the local and the central header of a zip's only entry say.
struct EntryHeaders {
    uint64_t local_version, local_crc, local_compressed, local_size;
    std::map<uint16_t, std::string> local_extra;
    uint64_t data_at;  // where the entry's data starts
    uint64_t central_version, central_crc, central_compressed, central_size, central_offset;
    std::map<uint16_t, std::string> central_extra;
    uint64_t central_at;  // where the central directory starts
};

EntryHeaders read_headers(const std::string& zip) {
    EntryHeaders h{};
    EXPECT_EQ(little_endian(zip, 0, 4), 0x04034b50u);
    h.local_version = little_endian(zip, 4, 2);
    h.local_crc = little_endian(zip, 14, 4);
    h.local_compressed = little_endian(zip, 18, 4);
    h.local_size = little_endian(zip, 22, 4);
    size_t name = little_endian(zip, 26, 2), extra = little_endian(zip, 28, 2);
    h.local_extra = extra_fields(zip.substr(30 + name, extra));
    h.data_at = 30 + name + extra;
    size_t end = zip.rfind(std::string("PK\5\6", 4));
    EXPECT_NE(end, std::string::npos);
    h.central_at = little_endian(zip, end + 16, 4);
    size_t c = h.central_at;
    EXPECT_EQ(little_endian(zip, c, 4), 0x02014b50u);
    h.central_version = little_endian(zip, c + 6, 2);
    h.central_crc = little_endian(zip, c + 16, 4);
    h.central_compressed = little_endian(zip, c + 20, 4);
    h.central_size = little_endian(zip, c + 24, 4);
    name = little_endian(zip, c + 28, 2);
    extra = little_endian(zip, c + 30, 2);
    h.central_offset = little_endian(zip, c + 42, 4);
    h.central_extra = extra_fields(zip.substr(c + 46 + name, extra));
    return h;
}

std::string unzipped(const std::string& path, const char* name) {
    unzFile in = unzOpen64(path.c_str());
    EXPECT_NE(in, nullptr);
    if (in == nullptr) return "";
    std::string data;
    if (unzLocateFile(in, name, 1) == UNZ_OK && unzOpenCurrentFile(in) == UNZ_OK) {
        char chunk[1 << 16];
        int n;
        while ((n = unzReadCurrentFile(in, chunk, sizeof chunk)) > 0) data.append(chunk, n);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(unzCloseCurrentFile(in), UNZ_OK);  // the CRC agreed
    }
    unzClose(in);
    return data;
}

TEST(SheetPartWriter, TheHeadersAgreeAndCarryZip64OnlyWhereNeeded) {
    const std::string head = "<worksheet><dimension ref=\"A1:B40000\"/><sheetData>";
    std::string rows_text;
    for (int r = 1; r <= 40000; ++r) {
        rows_text += "<row r=\"" + std::to_string(r) + "\"><c r=\"B" + std::to_string(r) +
                     "\"><v>" + std::to_string(r * 7919 % 10007) + "</v></c></row>";
    }
    const std::string rest = "</sheetData><pageMargins left=\"0.7\"/></worksheet>";
    const std::string part = head + rows_text + rest;
    struct Case {
        const char* name;
        uint64_t zip64_from;
        bool zip64, zip64_whole;
    };
    const Case cases[] = {
        {"at the real limit", kZip64From, false, false},
        {"never", UINT64_MAX, false, false},
        {"forced below the part's size", 1000, true, true},
        {"forced at the part's size", part.size(), true, true},
        // Below the limit, with rows that deflate well: their deflated size,
        // known, keeps it below; deflated whole, only its size at worst is
        // known when the entry is opened, which is not.
        {"forced one past the part's size", part.size() + 1, false, true},
    };
    // Put together around the rows deflated apart, and deflated whole here
    // (the library's assembled part holding the rows).
    for (const bool whole : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (whole ? ", whole" : ", around the rows"));
        const bool zip64 = whole ? c.zip64_whole : c.zip64;
        TempDir dir;
        FILE* spill = std::tmpfile();
        FILE* xml = std::tmpfile();
        ASSERT_TRUE(spill != nullptr && xml != nullptr);
        std::vector<std::optional<DeflatedRows>> deflated;
        if (!whole) {
            RowsDeflater deflater(spill);
            FILE* stream = deflater.open_stream();
            ASSERT_NE(stream, nullptr);
            ASSERT_EQ(std::fwrite(rows_text.data(), 1, rows_text.size(), stream), rows_text.size());
            ASSERT_EQ(std::fclose(stream), 0);
            deflated = deflater.finish();
            ASSERT_TRUE(deflated.size() == 1 && deflated[0]);
        }
        const std::string assembled = whole ? part : head + rest;
        ASSERT_EQ(std::fwrite(assembled.data(), 1, assembled.size(), xml), assembled.size());

        const std::string path = dir.file("book.zip");
        zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(zip, nullptr);
        zip_fileinfo info{};
        const char* name = "xl/worksheets/sheet1.xml";
        WholeSheetPartWriter whole_writer;
        EXPECT_TRUE(whole ? whole_writer.write(zip, name, &info, c.zip64_from, xml)
                          : write_sheet_part(zip, name, &info, c.zip64_from, xml, spill,
                                             *deflated[0]));
        ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
        std::fclose(xml);
        std::fclose(spill);

        EXPECT_TRUE(unzipped(path, name) == part);
        const EntryHeaders h = read_headers(testing::read_all(path));
        const uint64_t crc = crc32_z(0, reinterpret_cast<const Bytef*>(part.data()), part.size());
        EXPECT_EQ(h.central_crc, crc);
        EXPECT_EQ(h.local_crc, crc);
        EXPECT_EQ(h.central_size, part.size());
        EXPECT_EQ(h.central_compressed, h.central_at - h.data_at);
        EXPECT_EQ(h.central_offset, 0u);
        // Sizes and offset are small: the central header never needs the field.
        EXPECT_EQ(h.central_extra.count(1), 0u);
        EXPECT_EQ(h.local_version, h.central_version);
        EXPECT_EQ(h.local_version, zip64 ? 45u : 20u);
        EXPECT_EQ(h.local_extra.count(1), zip64 ? 1u : 0u);
        if (zip64) {
            // The sizes are in the field; the header's own fields send there.
            EXPECT_EQ(h.local_size, 0xFFFFFFFFu);
            EXPECT_EQ(h.local_compressed, 0xFFFFFFFFu);
            const std::string& field = h.local_extra.at(1);
            ASSERT_EQ(field.size(), 16u);
            EXPECT_EQ(little_endian(field, 0, 8), h.central_size);
            EXPECT_EQ(little_endian(field, 8, 8), h.central_compressed);
        } else {
            EXPECT_EQ(h.local_size, h.central_size);
            EXPECT_EQ(h.local_compressed, h.central_compressed);
        }
    }
}

}  // namespace
}  // namespace vantrel
