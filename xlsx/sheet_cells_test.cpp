// Reading a sheet's cells back from workbooks written here part by part: the
// sheet found by its title, shared strings (plain, rich, phonetic runs left
// out), inline strings, numbers and formula strings, and files that are no
// workbook; crafted workbooks beyond the reader's bounds; and every text a
// workbook of this program is given read back as it was.
#include "xlsx/sheet_cells.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/temp_dir.h"
#include "xlsx/workbook.h"

namespace vantrel {
namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

// A zip at `path` holding `parts`, each name with its content.
void write_zip(const std::string& path, const Parts& parts) {
    // APPEND_STATUS_CREATE starts the file afresh, so a second call with the same path replaces
    // the earlier zip. The ASSERT macros return from this function only; the calling test goes on
    // after a failure here.
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    // Entries are written in the order given and names are not compared, so a list that repeats a
    // name gives a zip with two entries of that name.
    for (const auto& [name, content] : parts) {
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())),
                  ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the zip's central directory, without which the reader could not open the
    // file.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// A workbook of two sheets, "first" and "files", the second in a part that
// the relationships name with an absolute target; `shared` is the shared
// strings part, left out when empty.
Parts workbook_parts(const std::string& files_sheet_data, const std::string& shared) {
    // The worksheets take this as their default namespace while the workbook part binds it to the
    // prefix x, so the reader has to match "x:sheet" and "r:id" by their local names.
    const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    // The order matters to callers: the relationships are at index 1, where a test replaces them.
    // The two targets resolve differently: "worksheets/sheet1.xml" gets "xl/" put before it,
    // "/xl/worksheets/other.xml" only loses its slash.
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
    // Without the part the reader has an empty list of shared strings and still opens the
    // workbook.
    if (!shared.empty()) {
        parts.emplace_back("xl/sharedStrings.xml",
                           "<sst xmlns=\"" + ns + "\">" + shared + "</sst>");
    }
    return parts;
}

TEST(SheetCellsTest, CellsOfEveryKindReadAsTexts) {
    // Cells name these items by position from 0: a plain text, two runs that join to "rich", a
    // text whose phonetic run must not be added, and one whose outer spaces and entity must come
    // through.
    const std::string shared =
        "<si><t>plain</t></si>"
        "<si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r></si>"
        "<si><t>漢字</t><rPh sb=\"0\" eb=\"2\"><t>かんじ</t></rPh></si>"
        "<si><t xml:space=\"preserve\"> a &amp; b </t></si>";
    // E2 names shared string 9 of a list of four, so it must read as empty. AB3 lies in column 28
    // (1 * 26 + 2). The last row has no number and follows row 3, so it is row 4, and its cells
    // take columns 1 and 2; the second has no type and counts as a number.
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
    // The empty text expected at row 1, column 1 also shows that the right sheet was read, since
    // the sheet "first" holds "wrong sheet" there.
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
    // The end tag of sheetData arrives while c and row are still open, which expat refuses. The
    // workbook itself still opens, because a sheet's part is parsed only when that sheet is asked
    // for.
    Parts broken = workbook_parts("<row><c>", "");
    const std::string unclosed = dir.file("unclosed.xlsx");
    write_zip(unclosed, broken);
    struct Case {
        std::string path;
        const char* title;
        SheetReadFailure failure;
    };
    // A missing title is reported only for a workbook that opened. The other three leave the
    // failure at its initial kNotAWorkbook, as none of them sets a damage text.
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
    // Success shows in the cells alone: the failure field keeps its initial value even when a
    // sheet was read.
    ASSERT_TRUE(empty.cells.has_value());
    EXPECT_EQ(empty.cells->last_row(), 0u);
}

std::string repeated(std::string_view piece, size_t times) {
    std::string out;
    for (size_t k = 0; k < times; ++k) out += piece;
    return out;
}

// Both arguments go into the XML as they are, so a text with markup characters must come already
// escaped.
std::string inline_cell(const std::string& reference, const std::string& text) {
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// Some cases fail while the workbook is being opened (entry names, sheet parts, shared strings),
// the others while the sheet "files" is parsed. Both must end in kDamaged with a reason.
TEST(SheetCellsTest, CraftedWorkbooksBeyondTheBoundsAreDamaged) {
    // Seven stored bytes for one character, the longest form the reader allows for. 32,768 of them
    // take 229,376 bytes, over the bound of 7 * 32,767 = 229,369, so the cell is refused while its
    // text is still being gathered. 32,768 plain letters stay far below that and are refused only
    // when the finished cell's characters are counted.
    const std::string bel = "_x0007_";
    Parts one_part = workbook_parts("", "");
    // One target is relative and the other absolute, yet both resolve to xl/worksheets/other.xml,
    // so the clash shows only after they are resolved.
    one_part[1].second =
        "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/other.xml\"/>"
        "<Relationship Id=\"rId2\" Target=\"/xl/worksheets/other.xml\"/>"
        "</Relationships>";
    Parts twice = workbook_parts("<row r=\"1\">" + inline_cell("A1", "first") + "</row>", "");
    twice.emplace_back("xl/worksheets/other.xml", "<worksheet><sheetData/></worksheet>");
    // XFD is column 16,384 (24 * 676 + 6 * 26 + 4), so XFE is one too many, and so is a cell
    // without a reference that follows XFD1. A row number is refused as soon as its digits pass
    // the last row, so 2^32 - 1 never reaches the step that adds one for the next row. A hundred
    // shared strings would need sheet parts of at least 2,100 bytes at 21 bytes a cell; these have
    // about 300. The long comment raises no parser event, so the bytes fed since the last one pass
    // 1 MiB.
    const struct {
        const char* name;
        Parts parts;
        const char* damage;  // what the reason says
    } cases[] = {
        {"a row numbered 2^32 - 1",
         workbook_parts("<row r=\"4294967295\"><c t=\"inlineStr\"><is><t>x</t></is></c></row>", ""),
         "places a cell outside a sheet's 1,048,576 rows and 16,384 columns"},
        {"a row past the last", workbook_parts("<row r=\"1048577\"/>", ""), "outside a sheet's"},
        {"a row that is no number", workbook_parts("<row r=\"1e3\"/>", ""), "outside a sheet's"},
        {"a cell past the last column",
         workbook_parts("<row r=\"1\">" + inline_cell("XFE1", "x") + "</row>", ""),
         "outside a sheet's"},
        {"a cell without a reference after the last column",
         workbook_parts("<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>", ""),
         "outside a sheet's"},
        {"a cell reference past the last row",
         workbook_parts("<row>" + inline_cell("A1048577", "x") + "</row>", ""),
         "outside a sheet's"},
        {"an inline string one character too long",
         workbook_parts("<row>" + inline_cell("A1", std::string(32768, 'a')) + "</row>", ""),
         "a cell of its part xl/worksheets/other.xml holds more than 32,767 characters"},
        {"escaped control characters one too many",
         workbook_parts("<row>" + inline_cell("A1", repeated(bel, 32768)) + "</row>", ""),
         "holds more than 32,767 characters"},
        {"a shared string one character too long",
         workbook_parts("", "<si><t>" + repeated("あ", 32768) + "</t></si>"),
         "a cell of its part xl/sharedStrings.xml holds more than 32,767 characters"},
        {"more shared strings than the sheets have room for cells",
         workbook_parts("", repeated("<si/>", 100)),
         "its shared strings outnumber the cells that its sheets have room for"},
        {"an XML token of more than 1 MiB",
         workbook_parts("<!--" + std::string(1200000, 'a') + "-->", ""),
         "its part xl/worksheets/other.xml holds an XML token larger than 1 MiB"},
        {"two sheets in one part", one_part,
         "two of its sheets are the one part xl/worksheets/other.xml"},
        {"two entries of one name", twice, "it holds two entries named xl/worksheets/other.xml"},
    };
    testing::TempDir dir;
    for (const auto& c : cases) {
        // Each case overwrites the same file, which works because read_sheet_cells has closed the
        // previous one by the time it returns.
        const std::string path = dir.file("crafted.xlsx");
        write_zip(path, c.parts);
        SheetReadResult read = read_sheet_cells(path, "files");
        EXPECT_FALSE(read.cells.has_value()) << c.name;
        EXPECT_EQ(read.failure, SheetReadFailure::kDamaged) << c.name;
        EXPECT_NE(read.damage.find(c.damage), std::string::npos) << c.name << ": " << read.damage;
    }
}

TEST(SheetCellsTest, TheBoundsThemselvesAreReadAndOnlyRowsThatAreThereCount) {
    const std::string full(32767, 'a');
    // Exactly 229,369 stored bytes, the most that a cell may hold before its escapes are undone.
    const std::string controls = repeated("_x0007_", 32767);
    // Rows 5 and 9 have no cells, so rows() must leave them out. The last cell is at the far
    // corner of a sheet, where both row and column equal their limits.
    const std::string rows = "<row r=\"2\">" + inline_cell("A2", full) +
                             inline_cell("B2", controls) +
                             "</row><row r=\"5\"/><row r=\"9\" spans=\"1:2\"></row>"
                             "<row r=\"1048576\">" +
                             inline_cell("XFD1048576", "last") + "</row>";
    testing::TempDir dir;
    const std::string path = dir.file("book.xlsx");
    // No cell shows this shared string; that the workbook opens at all proves its length accepted.
    // It takes 98,301 bytes in UTF-8, but the limit counts UTF-16 units, of which it has 32,767.
    write_zip(path, workbook_parts(rows, "<si><t>" + repeated("あ", 32767) + "</t></si>"));
    SheetReadResult read = read_sheet_cells(path, "files");
    ASSERT_TRUE(read.cells.has_value()) << read.damage;
    EXPECT_EQ(read.cells->at(2, 1), full);
    EXPECT_EQ(read.cells->at(2, 2), std::string(32767, '\a'));
    EXPECT_EQ(read.cells->at(1048576, 16384), "last");
    // The parentheses keep the macro from taking the comma in the braces as one between its
    // arguments.
    EXPECT_EQ(read.cells->rows(), (std::vector<uint32_t>{2, 1048576}));
    EXPECT_EQ(read.cells->last_row(), 1048576u);
}

// Texts of characters that the writer escapes or keeps: controls, "_x"
// escape-like texts, noncharacters, characters of two UTF-16 units.
// Each text comes with where its first half of pieces ends.
std::vector<std::pair<std::string, size_t>> random_texts(size_t count) {
    using namespace std::string_literals;
    // Neighbouring pieces can join into a new escape: "_x00" followed by "41_" reads "_x0041_".
    // The NUL needs the s suffix, as a plain literal would give an empty string.
    const std::string pieces[] = {
        "a",
        "Z",
        " ",
        "_",
        "x",
        "0",
        "F",
        "_x0041_",
        "_x005F_",
        "_xD83D_",
        "_x00",
        "41_",
        "\t",
        "\n",
        "\r",
        "\a",
        "\x1B",
        "\x01",
        "\x1F",
        "\0"s,
        "é",
        "設",
        "\xF0\x9F\x98\x80",
        "\xEF\xBF\xBE",
        "\xEF\xBF\xBF",
        "&",
        "<",
        "]]>",
    };
    // The fixed seed makes a failing text come up again on the next run. Another standard library
    // may draw other texts, because the distributions are not specified exactly.
    std::mt19937 random(20261216);
    // Both bounds are inclusive, hence the minus one. With at least one piece, no text is empty;
    // the reader keeps no cell for an empty text.
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1), length(1, 24);
    std::vector<std::pair<std::string, size_t>> texts;
    for (size_t i = 0; i < count; ++i) {
        std::string text;
        size_t half = 0;
        const size_t n = length(random);
        for (size_t k = 0; k < n; ++k) {
            // Taken before piece n / 2 is added, so it is a byte offset between pieces that cannot
            // cut a UTF-8 character, though it can part "_x00" from "41_". With five pieces it is
            // the length of the first two; with one piece it is 0.
            if (k == n / 2) half = text.size();
            text += pieces[piece(random)];
        }
        texts.emplace_back(text, half);
    }
    return texts;
}

TEST(SheetCellsTest, EveryTextWrittenIsReadBackAsItWas) {
    const std::vector<std::pair<std::string, size_t>> texts = random_texts(400);
    testing::TempDir dir;
    const std::string path = dir.file("round.xlsx");
    {
        Workbook book(path);
        // Shared strings in the one, inline strings in the other; plain and
        // marked (rich) texts in both.
        Sheet& shared = book.add_sheet("shared", SheetMode::kBuffered);
        Sheet& streamed = book.add_sheet("inline", SheetMode::kStreamed);
        Style marked;
        marked.bold = true;
        for (uint32_t i = 0; i < texts.size(); ++i) {
            const auto& [text, half] = texts[i];
            // The split falls at half, so an escape-like text may be spread over two runs and must
            // still come back whole once they are joined.
            const std::vector<TextRun> runs = {{half, false}, {text.size(), true}};
            // Both sheets get the same texts at the same places, so one set of expectations serves
            // for both.
            for (Sheet* sheet : {&shared, &streamed}) {
                sheet->text(i + 1, 1, text);
                sheet->marked_text(i + 1, 2, text, runs, {}, marked);
            }
        }
        ASSERT_TRUE(book.save());
    }
    // One object reads both sheets: the shared strings are parsed once, on opening, and each
    // result holds its own share of that list.
    SavedWorkbook book(path);
    ASSERT_TRUE(book.is_open()) << book.damage();
    for (const char* title : {"shared", "inline"}) {
        std::optional<SheetCells> cells = book.sheet(title);
        ASSERT_TRUE(cells.has_value()) << title;
        for (uint32_t i = 0; i < texts.size(); ++i) {
            // Compared as strings with their lengths, so a NUL inside a text counts and does not
            // end the comparison.
            EXPECT_EQ(cells->at(i + 1, 1), texts[i].first) << title << " row " << i + 1;
            EXPECT_EQ(cells->at(i + 1, 2), texts[i].first) << title << " marked, row " << i + 1;
        }
    }
}

}  // namespace
}  // namespace vantrel
