// Reading a sheet's cells back from workbooks written here part by part: the
// sheet found by its title, shared strings (plain, rich, phonetic runs left
// out), inline strings, numbers and formula strings, and files that are no
// workbook.
#include "xlsx/sheet_cells.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/temp_dir.h"

namespace vantrel {
namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

// A zip at `path` holding `parts`, each name with its content.
void write_zip(const std::string& path, const Parts& parts) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : parts) {
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())),
                  ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// A workbook of two sheets, "first" and "files", the second in a part that
// the relationships name with an absolute target; `shared` is the shared
// strings part, left out when empty.
Parts workbook_parts(const std::string& files_sheet_data, const std::string& shared) {
    const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    Parts parts = {
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><x:workbook xmlns:x=\"" + ns +
             "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
             "<x:sheets><x:sheet name=\"first\" sheetId=\"1\" r:id=\"rId1\"/>"
             "<x:sheet name=\"files\" sheetId=\"2\" r:id=\"rId2\"/></x:sheets></x:workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Target=\"/xl/worksheets/other.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + ns +
                                         "\"><sheetData><row r=\"1\"><c r=\"A1\" "
                                         "t=\"inlineStr\"><is><t>wrong sheet</t></is></c></row>"
                                         "</sheetData></worksheet>"},
        {"xl/worksheets/other.xml", "<worksheet xmlns=\"" + ns + "\"><sheetData>" +
                                        files_sheet_data + "</sheetData></worksheet>"},
    };
    if (!shared.empty()) {
        parts.emplace_back("xl/sharedStrings.xml",
                           "<sst xmlns=\"" + ns + "\">" + shared + "</sst>");
    }
    return parts;
}

TEST(SheetCellsTest, CellsOfEveryKindReadAsTexts) {
    const std::string shared =
        "<si><t>plain</t></si>"
        "<si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r></si>"
        "<si><t>漢字</t><rPh sb=\"0\" eb=\"2\"><t>かんじ</t></rPh></si>"
        "<si><t xml:space=\"preserve\"> a &amp; b </t></si>";
    const std::string rows =
        "<row r=\"2\">"
        "<c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"s\"><v>1</v></c>"
        "<c r=\"C2\" t=\"s\"><v>2</v></c><c r=\"D2\" t=\"s\"><v>3</v></c>"
        "<c r=\"E2\" t=\"s\"><v>9</v></c></row>"
        "<row r=\"3\">"
        "<c r=\"A3\" t=\"inlineStr\"><is><t>inline &lt;x&gt;</t></is></c>"
        "<c r=\"B3\"><v>1431</v></c><c r=\"C3\" s=\"1\"><v>2.5E+3</v></c>"
        "<c r=\"D3\" t=\"str\"><f>A1</f><v>computed</v></c>"
        "<c r=\"AB3\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>runs</t></r></is></c></row>"
        // Rows and cells without references follow the ones before them.
        "<row><c t=\"inlineStr\"><is><t>next row</t></is></c><c><v>7</v></c></row>";
    struct Expected {
        uint32_t row;
        uint16_t col;
        const char* text;
    };
    const Expected expected[] = {
        {2, 1, "plain"},    {2, 2, "rich"},       {2, 3, "漢字"},     {2, 4, " a & b "},
        {2, 5, ""},         {3, 1, "inline <x>"}, {3, 2, "1431"},     {3, 3, "2.5E+3"},
        {3, 4, "computed"}, {3, 28, "inruns"},    {4, 1, "next row"}, {4, 2, "7"},
        {1, 1, ""},         {5, 1, ""},
    };
    testing::TempDir dir;
    const std::string path = dir.file("book.xlsx");
    write_zip(path, workbook_parts(rows, shared));
    SheetReadResult read = read_sheet_cells(path, "files");
    ASSERT_TRUE(read.cells.has_value());
    for (const Expected& e : expected) {
        EXPECT_EQ(read.cells->at(e.row, e.col), e.text) << "row " << e.row << ", column " << e.col;
    }
    EXPECT_EQ(read.cells->last_row(), 4u);
}

TEST(SheetCellsTest, WhatIsNoSheetToRead) {
    testing::TempDir dir;
    const std::string book = dir.file("book.xlsx");
    write_zip(book, workbook_parts("", ""));
    Parts broken = workbook_parts("<row><c>", "");
    const std::string unclosed = dir.file("unclosed.xlsx");
    write_zip(unclosed, broken);
    struct Case {
        std::string path;
        const char* title;
        SheetReadFailure failure;
    };
    const Case cases[] = {
        {book, "missing", SheetReadFailure::kNoSuchSheet},
        {unclosed, "files", SheetReadFailure::kNotAWorkbook},
        {dir.write("text.xlsx", "not a zip"), "files", SheetReadFailure::kNotAWorkbook},
        {dir.file("absent.xlsx"), "files", SheetReadFailure::kNotAWorkbook},
    };
    for (const Case& c : cases) {
        SheetReadResult read = read_sheet_cells(c.path, c.title);
        EXPECT_FALSE(read.cells.has_value()) << c.path;
        EXPECT_EQ(read.failure, c.failure) << c.path;
    }
    // An empty sheet is a sheet, with no rows.
    SheetReadResult empty = read_sheet_cells(book, "files");
    ASSERT_TRUE(empty.cells.has_value());
    EXPECT_EQ(empty.cells->last_row(), 0u);
}

}  // namespace
}  // namespace vantrel
