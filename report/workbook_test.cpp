// Tests of the workbook writer's save: whole files only, nothing half-written.
#include "report/workbook.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

int entries(const std::string& folder) {
    return static_cast<int>(std::distance(fs::directory_iterator(folder), {}));
}

void fill(Workbook& book) {
    Sheet& summary = book.add_sheet("vantrel", SheetMode::kBuffered);
    summary.text(2, 2, "later row first");
    summary.text(1, 1, "title");
    Sheet& detail = book.add_sheet("sh001", SheetMode::kStreamed);
    detail.set_autofilter(2, 1, 3, 12);
    for (uint32_t row = 1; row <= 3; ++row) detail.number(row, 1, row);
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
    const std::string targets[] = {dir.file("missing/report.xlsx"), dir.file("folder.xlsx"),
                                   dir.file("folder.xlsx/")};
    for (const std::string& target : targets) {
        {
            Workbook book(target);
            fill(book);
            EXPECT_FALSE(book.save()) << target;
        }
        EXPECT_EQ(entries(dir.path()), 1) << target;
        EXPECT_TRUE(fs::is_directory(dir.file("folder.xlsx")));
        EXPECT_EQ(entries(dir.file("folder.xlsx")), 0);
    }
}

TEST(Workbook, VerifyRejectsDamagedFiles) {
    TempDir dir;
    std::string target = dir.file("report.xlsx");
    {
        Workbook book(target);
        fill(book);
        ASSERT_TRUE(book.save());
    }
    std::string bytes = testing::read_all(target);
    EXPECT_FALSE(verify_workbook_file(target, {2, 3, 1}));  // a sheet missing
    EXPECT_FALSE(verify_workbook_file(target, {2, 4}));     // a row missing
    dir.write("cut.xlsx", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(verify_workbook_file(dir.file("cut.xlsx"), {2, 3}));
    std::string flipped = bytes;
    flipped[flipped.size() / 3] ^= 0x20;
    dir.write("flipped.xlsx", flipped);
    EXPECT_FALSE(verify_workbook_file(dir.file("flipped.xlsx"), {2, 3}));
}

TEST(Workbook, StreamedRowsOnlyGoDownwardsAndStopAtTheLastRow) {
    TempDir dir;
    Workbook book(dir.file("r.xlsx"));
    Sheet& sheet = book.add_sheet("s", SheetMode::kStreamed);
    EXPECT_EQ(sheet.text(5, 1, "five"), WriteStatus::kOk);
    EXPECT_EQ(sheet.text(4, 1, "four"), WriteStatus::kOutOfRange);
    EXPECT_EQ(sheet.text(kMaxRows, 1, "last"), WriteStatus::kOk);
    EXPECT_EQ(sheet.text(kMaxRows + 1, 1, "beyond"), WriteStatus::kOutOfRange);
    EXPECT_EQ(sheet.text(kMaxRows, 2, std::string(kMaxCellUnits + 1, 'a')),
              WriteStatus::kTruncated);
    EXPECT_TRUE(book.save());
}

}  // namespace
}  // namespace vantrel
