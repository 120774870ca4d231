// Tests of the report's small helpers: sheet titles, elapsed time, text test.
#include "report/summary_rows.h"

#include <gtest/gtest.h>

#include "report/summary_table.h"
#include "tests/temp_dir.h"

using namespace std::string_literals;

namespace vantrel {
namespace {

TEST(SummaryHelpers, SheetTitles) {
    EXPECT_EQ(replace_title_characters("a b-c(d)"), "a_b_c_d_");
    // Twelve ASCII characters and the three-byte U+FF65 give thirteen underscores: the multibyte
    // character counts once, not once per byte.
    EXPECT_EQ(replace_title_characters("*:\\/?[]\"-() \xEF\xBD\xA5ok"), "_____________ok");
    // Each table counts its own sheets from 1: the 42nd is "sh042", the
    // 1000th "sh1000".
    testing::TempDir dir;
    Workbook book(dir.file("r.xlsx"));
    Sheet& summary = book.add_sheet("vantrel", SheetMode::kBuffered);
    const ComparisonOptions exact;
    ComparedRecord record("l", "r");
    SummaryTable table(book, summary, 22, exact, record);
    EXPECT_EQ(table.next_sheet_title("sh"), "sh001");
    // Forty titles after the first bring the counter to 41.
    for (int n = 2; n < 42; ++n) table.next_sheet_title("sh");
    // The counter belongs to the table and not to the prefix: another text goes on at 42, and only
    // the text is filtered.
    EXPECT_EQ(table.next_sheet_title("s h"), "s_h042");
    for (int n = 43; n < 1000; ++n) table.next_sheet_title("sh");
    // Three digits are a minimum width, so the 1000th title grows instead of being cut.
    EXPECT_EQ(table.next_sheet_title("sh"), "sh1000");
    EXPECT_EQ(SummaryTable(book, summary, 22, exact, record).next_sheet_title("sh"), "sh001");
}

TEST(SummaryHelpers, ElapsedTime) {
    // 3725.5 seconds are 62 whole minutes and 5.5 seconds, then 1 hour and 2 minutes. 0.004 rounds
    // down to two zero decimals.
    const std::pair<double, const char*> cases[] = {{5.25, "0:00:05.25"},  {3725.5, "1:02:05.50"},
                                                    {0.004, "0:00:00.00"}, {0, "0:00:00.00"},
                                                    {59.5, "0:00:59.50"},  {36000, "10:00:00.00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(format_time(seconds), text) << seconds;
}

TEST(SummaryHelpers, TextFileTest) {
    testing::TempDir dir;
    // The NUL is byte 513, past the head that the default block size reads, so the file still
    // counts as text.
    std::string late_nul = std::string(512, 'a') + '\0';
    // The s suffix keeps the bytes after an embedded NUL, which a plain literal would lose. A
    // folder and a missing file are not text, and a byte-order mark excuses NULs only when it
    // opens the file.
    const std::pair<std::string, bool> cases[] = {
        {dir.write("plain.txt", "hello\n"), true},
        {dir.write("empty.txt", ""), true},
        {dir.write("nul.bin", "he\0llo"s), false},
        {dir.write("late.txt", late_nul), true},
        {dir.file("missing.txt"), false},
        {dir.path(), false},
        {dir.write("le.txt", "\xFF\xFE\x61\0"s), true},
        {dir.write("be.txt", "\xFE\xFF\0a"s), true},
        {dir.write("late_mark.bin", "a\0\xFF\xFE"s), false},
    };
    for (const auto& [path, text] : cases) EXPECT_EQ(is_text_file(path), text) << path;
}

}  // namespace
}  // namespace vantrel
