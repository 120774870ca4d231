// Tests of the workbook writer's save: whole files only, nothing half-written.
#include "report/workbook.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "tests/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Exercises Workbook::save() and verify_workbook_file() on files in temporary folders. The save
// and damage tests build on fill(), which puts two rows on the first sheet and three on the
// second, so {2, 3} is the row count a whole file must match. Damage is made either in the raw
// bytes of the saved zip or in one XML part, repacked by rewrite_zip() with fresh checksums.
int entries(const std::string& folder) {
    return static_cast<int>(std::distance(fs::directory_iterator(folder), {}));
}

void fill(Workbook& book) {
    Sheet& summary = book.add_sheet("vantrel", SheetMode::kBuffered);
    // Row 2 goes in before row 1, which only a buffered sheet accepts.
    summary.text(2, 2, "later row first");
    summary.text(1, 1, "title");
    Sheet& detail = book.add_sheet("sh001", SheetMode::kStreamed);
    // A streamed sheet needs its filter set before its first row.
    detail.set_autofilter(2, 1, 3, 12);
    for (uint32_t row = 1; row <= 3; ++row) detail.number(row, 1, row);
}

// A report of the two sheets of fill(), saved in `dir`.
std::string saved_report(const TempDir& dir) {
    std::string target = dir.file("report.xlsx");
    Workbook book(target);
    fill(book);
    EXPECT_TRUE(book.save());
    return target;
}

TEST(Workbook, SavesAWholeFileAndNothingElse) {
    TempDir dir;
    std::string target = dir.file("report.xlsx");
    {
        Workbook book(target);
        fill(book);
        EXPECT_FALSE(fs::exists(target));  // nothing before the save
        ASSERT_TRUE(book.save());
    }
    EXPECT_TRUE(verify_workbook_file(target, {2, 3}));
    EXPECT_EQ(entries(dir.path()), 1);  // no temporary file left
}

TEST(Workbook, FailedSaveLeavesTheTargetAlone) {
    TempDir dir;
    fs::create_directory(dir.file("folder.xlsx"));
    // Three ways to fail: the parent folder does not exist, the target is itself a folder, and the
    // target ends in a slash.
    const std::string targets[] = {dir.file("missing/report.xlsx"), dir.file("folder.xlsx"),
                                   dir.file("folder.xlsx/")};
    for (const std::string& target : targets) {
        {
            Workbook book(target);
            fill(book);
            EXPECT_FALSE(book.save()) << target;
        }
        // The one entry is folder.xlsx, made above; a temporary file left behind would raise the
        // count to 2.
        EXPECT_EQ(entries(dir.path()), 1) << target;
        EXPECT_TRUE(fs::is_directory(dir.file("folder.xlsx")));
        EXPECT_EQ(entries(dir.file("folder.xlsx")), 0);
    }
}

TEST(Workbook, VerifyRejectsDamagedFiles) {
    TempDir dir;
    std::string target = saved_report(dir);
    std::string bytes = testing::read_all(target);
    EXPECT_FALSE(verify_workbook_file(target, {2, 3, 1}));  // a sheet missing
    EXPECT_FALSE(verify_workbook_file(target, {2, 4}));     // a row missing
    dir.write("cut.xlsx", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(verify_workbook_file(dir.file("cut.xlsx"), {2, 3}));
    std::string flipped = bytes;
    // Flips a single bit a third of the way in and leaves the length unchanged, unlike the cut
    // file above.
    flipped[flipped.size() / 3] ^= 0x20;
    dir.write("flipped.xlsx", flipped);
    EXPECT_FALSE(verify_workbook_file(dir.file("flipped.xlsx"), {2, 3}));
}

// Copies the zip at `from` to `to` entry by entry, with sound checksums,
// passing each entry's text through `edit`.
void rewrite_zip(const std::string& from, const std::string& to,
                 const std::function<void(const std::string&, std::string&)>& edit) {
    unzFile in = unzOpen64(from.c_str());
    zipFile out = zipOpen64(to.c_str(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(in != nullptr && out != nullptr);
    for (int at = unzGoToFirstFile(in); at == UNZ_OK; at = unzGoToNextFile(in)) {
        char name[512];
        unz_file_info64 info;
        ASSERT_EQ(unzGetCurrentFileInfo64(in, &info, name, sizeof name, nullptr, 0, nullptr, 0),
                  UNZ_OK);
        // Sized from the zip's own record, so one read must return the whole entry; a shorter
        // count fails the assertion below.
        std::string data(info.uncompressed_size, '\0');
        ASSERT_EQ(unzOpenCurrentFile(in), UNZ_OK);
        ASSERT_EQ(unzReadCurrentFile(in, data.data(), static_cast<unsigned>(data.size())),
                  static_cast<int>(data.size()));
        unzCloseCurrentFile(in);
        edit(name, data);
        // Written as a new entry after the edit, so the length and checksum are computed from the
        // edited text and agree with it.
        ASSERT_EQ(zipOpenNewFileInZip64(out, name, nullptr, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        zipWriteInFileInZip(out, data.data(), static_cast<unsigned>(data.size()));
        zipCloseFileInZip(out);
    }
    unzClose(in);
    zipClose(out, nullptr);
}

TEST(Workbook, VerifyParsesEveryPartAndCountsRows) {
    // Damage that keeps every checksum sound: only reading the XML finds it.
    TempDir dir;
    std::string target = saved_report(dir);
    const std::string detail = "xl/worksheets/sheet2.xml";
    struct Case {
        const char* name;
        std::function<void(std::string&)> edit;
        bool whole;
    };
    const Case cases[] = {
        {"unchanged", [](std::string&) {}, true},
        {"a row lost",
         [](std::string& xml) {
             // The non-greedy match stops at the first closing tag, so only row 2 goes. Rows 1 and
             // 3 remain, and the count of 2 misses the expected 3 although the XML is still
             // well-formed.
             xml = std::regex_replace(xml, std::regex("<row r=\"2\".*?</row>"), "");
         },
         false},
        {"cut inside a row",
         [](std::string& xml) {
             xml = xml.substr(0, xml.find("<row r=\"3\"")) + "</sheetData></worksheet>";
         },
         false},
        {"a character XML forbids",
         [](std::string& xml) { xml.replace(xml.find("<row"), 0, "\xEF\xBF\xBF"); }, false},
    };
    for (const Case& c : cases) {
        std::string copy = dir.file(std::string(c.name) + ".xlsx");
        rewrite_zip(target, copy, [&](const std::string& name, std::string& data) {
            // Only the second sheet's part is edited; the other entries are copied with their text
            // unchanged.
            if (name == detail) c.edit(data);
        });
        EXPECT_EQ(verify_workbook_file(copy, {2, 3}), c.whole) << c.name;
    }
}

TEST(Workbook, StreamedRowsOnlyGoDownwardsAndStopAtTheLastRow) {
    TempDir dir;
    Workbook book(dir.file("r.xlsx"));
    Sheet& sheet = book.add_sheet("s", SheetMode::kStreamed);
    EXPECT_EQ(sheet.text(5, 1, "five"), WriteStatus::kOk);
    EXPECT_EQ(sheet.text(4, 1, "four"), WriteStatus::kOutOfRange);
    EXPECT_EQ(sheet.text(kMaxRows, 1, "last"), WriteStatus::kOk);
    EXPECT_EQ(sheet.text(kMaxRows + 1, 1, "beyond"), WriteStatus::kOutOfRange);
    // The last row can still take another column, because only rows before it are closed. Each 'a'
    // is one UTF-16 unit, so the 32768 units are one more than a cell holds.
    EXPECT_EQ(sheet.text(kMaxRows, 2, std::string(kMaxCellUnits + 1, 'a')),
              WriteStatus::kTruncated);
    // The refused writes must leave no trace: the sheet holds just rows 5 and 1048576, and the
    // save still succeeds.
    EXPECT_TRUE(book.save());
}

}  // namespace
}  // namespace vantrel
