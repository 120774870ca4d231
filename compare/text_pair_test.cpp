// Tests of reading one text file: the text test on its first bytes, the
// encodings tried in order, and the lines and storage its bytes give; and of
// the rows of a pair compared with blank lines ignored.
#include "compare/text_pair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/python_oracle_test_util.h"
#include "tests/temp_dir.h"
#include "tests/test_support.h"

using namespace std::string_literals;

namespace vantrel {
namespace {

// `text` as UTF-16 bytes in the given order, without a byte-order mark.
std::string utf16(std::u16string_view text, bool big_endian) {
    std::string out;
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += big_endian ? high : low;
        out += big_endian ? low : high;
    }
    return out;
}

std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

constexpr Encoding kLe = Encoding::kUtf16Le, kBe = Encoding::kUtf16Be;
const std::vector<Encoding> kFour = {Encoding::kUtf8, Encoding::kShiftJis, Encoding::kCp932,
                                     Encoding::kEucJp};

std::vector<Encoding> then_four(Encoding utf16) {
    std::vector<Encoding> encodings = kFour;
    encodings.insert(encodings.begin(), utf16);
    return encodings;
}

TEST(TextPair, FilesMarkedAsUtf16) {
    testing::TempDir dir;
    testing::ScopedEnv state("XDG_STATE_HOME", testing::process_log_folder().c_str());
    // cp932 reads the marks FF FE and FE FF as U+F8F3 U+F8F2 and U+F8F2 U+F8F3.
    const std::string cp932_le_mark = "\xEF\xA3\xB3\xEF\xA3\xB2";
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Encoding> tried;
        std::optional<std::string> storage;  // nullopt: no encoding reads the file
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"little-endian, CR LF",
         "\xFF\xFE" + utf16(u"一行目\r\n二行目\r\n", false),
         {kLe},
         "UTF-16LE, BOM あり, 改行 CRLF",
         {"一行目", "二行目"}},
        {"big-endian, a surrogate pair, U+2028, no final break",
         "\xFE\xFF" + utf16(u"a\u2028b\n😀", true),
         {kBe},
         "UTF-16BE, BOM あり, 改行 LF, 最終行の改行なし, 他の区切り U+2028",
         {"a", "b", "😀"}},
        {"odd length", "\xFF\xFE\x41\0B"s, {kLe}, std::nullopt, {}},
        {"a low surrogate first", "\xFE\xFF\xDC\x00\0A"s, {kBe}, std::nullopt, {}},
        // The mark names the encoding, though cp932 would read these too.
        {"the mark alone", "\xFF\xFE", then_four(kLe), "UTF-16LE, BOM あり, 改行なし", {}},
        {"no NUL in the head",
         "\xFF\xFE" + repeated("B0", 255) + "B\0"s,
         then_four(kLe),
         "UTF-16LE, BOM あり, 改行なし, 最終行の改行なし",
         {repeated("あ", 255) + "B"}},
        {"first NUL at byte 511",
         "\xFF\xFE" + repeated("B0", 254) + "B\0"s,
         {kLe},
         "UTF-16LE, BOM あり, 改行なし, 最終行の改行なし",
         {repeated("あ", 254) + "B"}},
        // Marked but not UTF-16 and without NUL bytes: the four as usual.
        {"not UTF-16, no NUL",
         "\xFF\xFE\x41",
         then_four(kLe),
         "CP932, BOM なし, 改行なし, 最終行の改行なし",
         {cp932_le_mark + "A"}},
        {"UTF-8 keeps its mark",
         "\xEF\xBB\xBF"
         "a\n",
         kFour,
         "UTF-8, BOM あり, 改行 LF",
         {"\xEF\xBB\xBF"
          "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(is_text_head(std::string_view(c.bytes).substr(0, kTextTestSize)));
        EXPECT_EQ(encodings_to_try(c.bytes), c.tried);
        std::optional<TextLines> read = read_text_lines(dir.write("file", c.bytes));
        ASSERT_EQ(read.has_value(), c.storage.has_value());
        if (!read) continue;
        EXPECT_EQ(describe_storage(read->storage), *c.storage);
        EXPECT_EQ(std::vector<std::string>(read->lines.begin(), read->lines.end()), c.lines);
    }
    EXPECT_FALSE(is_text_head("a\0b"s));
    EXPECT_FALSE(is_text_head("a\xFF\xFE\0"s));
}

// The chosen encodings replace the four, after a UTF-16 mark as before.
TEST(TextPair, ChosenEncodingsInOrder) {
    testing::TempDir dir;
    testing::ScopedEnv state("XDG_STATE_HOME", testing::process_log_folder().c_str());
    constexpr Encoding kLatin1 = Encoding::kIso8859_1, kWindows = Encoding::kWindows1252;
    const std::string latin1 =
        "Stra\xDF"
        "e m\xE4\xDFig\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Encoding> chosen;
        std::vector<Encoding> tried;
        std::optional<std::string> storage;  // nullopt: no encoding reads the file
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // The four read it too, as Shift_JIS.
        {"Latin-1 by default", latin1, {}, kFour, "Shift_JIS, BOM なし, 改行 LF", {"Straﾟe m葹ig"}},
        {"Latin-1 chosen",
         latin1,
         {kLatin1},
         {kLatin1},
         "ISO-8859-1, BOM なし, 改行 LF",
         {"Straße mäßig"}},
        {"windows-1252 first",
         "\x93q\x94\n",
         {kWindows, kLatin1},
         {kWindows, kLatin1},
         "Windows-1252, BOM なし, 改行 LF",
         {"“q”"}},
        {"an undefined windows-1252 byte",
         "\x81\n",
         {kWindows, kLatin1},
         {kWindows, kLatin1},
         "ISO-8859-1, BOM なし, 改行 LF",
         {"\xC2\x81"}},
        {"none reads it",
         "\x81\n",
         {kWindows, Encoding::kUtf8},
         {kWindows, Encoding::kUtf8},
         std::nullopt,
         {}},
        {"a UTF-16 mark first",
         "\xFF\xFE"
         "a",
         {kLatin1},
         {kLe, kLatin1},
         "ISO-8859-1, BOM なし, 改行なし, 最終行の改行なし",
         {"\xC3\xBF\xC3\xBE"
          "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodings_to_try(c.bytes, c.chosen), c.tried);
        std::optional<TextLines> read =
            read_text_lines(dir.write("file", c.bytes), nullptr, c.chosen);
        ASSERT_EQ(read.has_value(), c.storage.has_value());
        if (!read) continue;
        EXPECT_EQ(describe_storage(read->storage), *c.storage);
        EXPECT_EQ(std::vector<std::string>(read->lines.begin(), read->lines.end()), c.lines);
    }
}

// One row of a detail sheet: each side's line index (-1: none there) and
// whether the row is a difference.
struct Row {
    long left, right;
    bool differs;
    bool operator==(const Row&) const = default;
};

std::vector<Row> rows_of(const TextComparison& comparison) {
    std::vector<Row> rows;
    for (const Opcode& op : comparison.opcodes) {
        for (size_t k = 0; k < std::max(op.i2 - op.i1, op.j2 - op.j1); ++k) {
            rows.push_back({op.i1 + k < op.i2 ? static_cast<long>(op.i1 + k) : -1,
                            op.j1 + k < op.j2 ? static_cast<long>(op.j1 + k) : -1,
                            is_difference_row(comparison, op, k)});
        }
    }
    return rows;
}

// The pair of `left` and `right` (lines) compared under `rules`.
TextComparison compared(const testing::TempDir& dir, const std::vector<std::string>& left,
                        const std::vector<std::string>& right, const LineRules& rules) {
    auto text = [](const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& line : lines) out += line + "\n";
        return out;
    };
    std::optional<TextComparison> comparison = compare_text_files(
        dir.write("left.txt", text(left)), dir.write("right.txt", text(right)), rules);
    EXPECT_TRUE(comparison);
    return comparison ? std::move(*comparison) : TextComparison{};
}

// A file on one side only stands against nothing: all its lines on its
// side in one block, set-aside lines included; a file that is not text or
// that no decoder accepts gives nothing.
TEST(TextPair, AFileAgainstNothing) {
    LineRules blank_lines_aside;
    blank_lines_aside.ignore_blank_lines = true;
    for (MissingSide missing : {MissingSide::kLeft, MissingSide::kRight}) {
        std::optional<TextComparison> c =
            compare_with_nothing("one\n\ntwo\n", missing, blank_lines_aside, "f.txt");
        ASSERT_TRUE(c);
        const TextLines& present = missing == MissingSide::kLeft ? c->right : c->left;
        const TextLines& absent = missing == MissingSide::kLeft ? c->left : c->right;
        EXPECT_EQ(present.lines, (std::vector<std::string_view>{"one", "", "two"}));
        EXPECT_TRUE(absent.lines.empty());
        ASSERT_EQ(c->opcodes.size(), 1u);
        const Opcode& op = c->opcodes[0];
        EXPECT_EQ(op.tag, missing == MissingSide::kLeft ? OpTag::kInsert : OpTag::kDelete);
        std::vector<bool> differs;
        for (size_t k = 0; k < 3; ++k) differs.push_back(is_difference_row(*c, op, k));
        EXPECT_EQ(differs, (std::vector<bool>{true, false, true}));
    }
    EXPECT_FALSE(compare_with_nothing("a\0b"s, MissingSide::kLeft, {}, "f.bin"));
    // No decoder accepts a lead byte at the very end; the chosen ones may.
    EXPECT_FALSE(compare_with_nothing("a\x81"s, MissingSide::kRight, {}, "f.txt"));
    std::optional<TextComparison> latin1 = compare_with_nothing(
        "a\x81\n\xDF"s, MissingSide::kRight, {}, "f.txt", {Encoding::kIso8859_1});
    ASSERT_TRUE(latin1);
    EXPECT_EQ(latin1->left.lines, (std::vector<std::string_view>{"a\xC2\x81", "ß"}));
}

TEST(TextPair, LinesSetAsideOnlyAddRowsOfTheirOwn) {
    testing::TempDir dir;
    testing::ScopedEnv state("XDG_STATE_HOME", testing::process_log_folder().c_str());
    using Lines = std::vector<std::string>;
    const struct {
        Lines left, right;
    } cases[] = {
        {{"A", "B"}, {"C", "D"}},
        {{"a", "x", "y", "b"}, {"a", "b"}},
        {{"a", "b", "c"}, {"a", "X", "Y", "Z", "c"}},
        {{"p", "q", "r", "s"}, {"s", "r", "q", "p"}},
        {{"a", "b", "c", "d", "e"}, {"a", "B", "c", "D", "e", "f"}},
        {{}, {"a", "b"}},
        {{"same"}, {"same"}},
    };
    // Blank lines under -B alone, and under -B with -b, where a line of white
    // space is blank too; lines that match an -I pattern, alone and with -B
    // (the lines set aside: blank or matching).
    LineRules blank_only, blank_and_space, ignored, ignored_and_blank;
    blank_only.ignore_blank_lines = blank_and_space.ignore_blank_lines = true;
    blank_and_space.space = SpaceRule::kIgnoreChange;
    ignored.ignored_lines = LinePatterns::compile({"^# Generated ", "\\$Id.*\\$"}, nullptr);
    ignored_and_blank = ignored;
    ignored_and_blank.ignore_blank_lines = true;
    const std::pair<LineRules, std::vector<std::string>> rule_sets[] = {
        {blank_only, {""}},
        {blank_and_space, {"", " \t", "\u3000"}},
        {ignored, {"# Generated 1", "# Generated 2", "$Id: 7 $"}},
        {ignored_and_blank, {"", "# Generated 1"}}};
    std::mt19937 random(31);
    for (const auto& [rules, blanks] : rule_sets) {
        for (const auto& c : cases) {
            const std::vector<Row> plain = rows_of(compared(dir, c.left, c.right, rules));
            for (int round = 0; round < 20; ++round) {
                // Up to two blank lines in each gap of each side; where each
                // line that is not blank went.
                auto with_blanks = [&](const Lines& lines, std::vector<long>* at) {
                    Lines out;
                    for (size_t k = 0; k <= lines.size(); ++k) {
                        for (unsigned n = random() % 3; n > 0; --n) {
                            out.push_back(blanks[random() % blanks.size()]);
                        }
                        if (k == lines.size()) break;
                        at->push_back(static_cast<long>(out.size()));
                        out.push_back(lines[k]);
                    }
                    return out;
                };
                std::vector<long> left_at, right_at;
                const Lines left = with_blanks(c.left, &left_at);
                const Lines right = with_blanks(c.right, &right_at);
                const std::vector<Row> rows = rows_of(compared(dir, left, right, rules));
                // The rows that hold a line that is not blank are the rows
                // without blank lines, line for line; every other row holds
                // blank lines only and is no difference; every line has one
                // row, in file order.
                std::vector<Row> kept;
                long next_left = 0, next_right = 0;
                for (const Row& row : rows) {
                    if (row.left >= 0) {
                        ASSERT_EQ(row.left, next_left++);
                    }
                    if (row.right >= 0) {
                        ASSERT_EQ(row.right, next_right++);
                    }
                    auto ordinal = [](const std::vector<long>& at, long line) {
                        auto found = std::find(at.begin(), at.end(), line);
                        return found == at.end() ? -1 : static_cast<long>(found - at.begin());
                    };
                    const long l = ordinal(left_at, row.left), r = ordinal(right_at, row.right);
                    if (l >= 0 || r >= 0) {
                        EXPECT_EQ(l >= 0, row.left >= 0) << "a blank line faces a line";
                        EXPECT_EQ(r >= 0, row.right >= 0) << "a blank line faces a line";
                        kept.push_back({l, r, row.differs});
                    } else {
                        EXPECT_FALSE(row.differs);
                    }
                }
                EXPECT_EQ(next_left, static_cast<long>(left.size()));
                EXPECT_EQ(next_right, static_cast<long>(right.size()));
                EXPECT_EQ(kept, plain) << ::testing::PrintToString(left) << " against "
                                       << ::testing::PrintToString(right);
            }
        }
    }
}

TEST(TextPair, RowsWithLinesSetAsideAgreeWithTheModel) {
    testing::TempDir dir;
    testing::ScopedEnv state("XDG_STATE_HOME", testing::process_log_folder().c_str());
    LineRules blank, blank_and_ignored;
    blank.ignore_blank_lines = blank_and_ignored.ignore_blank_lines = true;
    blank_and_ignored.ignored_lines = LinePatterns::compile({"^g[0-9]"}, nullptr);
    // Short random files of a few distinct lines, 0 standing for a blank one;
    // under -I, "g" lines match the pattern.
    const struct {
        const char* mode;
        LineRules rules;
        std::vector<std::string> words;
        std::vector<std::string> input;  // before the cases
    } models[] = {
        {"blank_rows", blank, {"0", "1", "2", "3", "4"}, {}},
        {"set_aside_rows", blank_and_ignored, {"0", "l1", "l2", "l3", "g1", "g2"}, {"^g[0-9]"}}};
    for (const auto& model : models) {
        SCOPED_TRACE(model.mode);
        std::mt19937 random(7);
        std::vector<std::vector<std::string>> files;
        for (int n = 0; n < 400; ++n) {
            std::vector<std::string> lines(random() % 9);
            for (std::string& line : lines) line = model.words[random() % model.words.size()];
            files.push_back(lines);
        }
        // Then files against no file (compare_with_nothing), each side in
        // turn: the model takes nothing as an empty file.
        const size_t first_alone = files.size() / 2;
        for (int n = 0; n < 60; ++n) {
            std::vector<std::string> lines(1 + random() % 8);
            for (std::string& line : lines) line = model.words[random() % model.words.size()];
            files.push_back(n % 2 == 0 ? lines : std::vector<std::string>{});
            files.push_back(n % 2 == 0 ? std::vector<std::string>{} : lines);
        }
        std::vector<std::string> input = model.input;
        for (const std::vector<std::string>& lines : files) {
            std::string words;
            for (const std::string& line : lines) words += line + " ";
            input.push_back(words);
        }
        const test::OracleAnswer oracle = test::ask_line_oracle(model.mode, input);
        if (!oracle.ran && oracle.error.empty()) GTEST_SKIP() << "no python3 to compare with";
        ASSERT_TRUE(oracle.ran) << oracle.error;
        ASSERT_EQ(oracle.lines.size(), files.size() / 2);
        auto lines_of = [](const std::vector<std::string>& words) {
            std::vector<std::string> lines;
            for (const std::string& word : words) lines.push_back(word == "0" ? "" : word);
            return lines;
        };
        auto alone = [&](size_t n) {
            const bool left = !files[2 * n].empty();
            std::string bytes;
            for (const std::string& line : lines_of(files[2 * n + (left ? 0 : 1)])) {
                bytes += line + "\n";
            }
            std::optional<TextComparison> comparison = compare_with_nothing(
                bytes, left ? MissingSide::kRight : MissingSide::kLeft, model.rules, "f.txt");
            EXPECT_TRUE(comparison);
            return comparison ? std::move(*comparison) : TextComparison{};
        };
        for (size_t n = 0; n < oracle.lines.size(); ++n) {
            const std::vector<Row> rows = rows_of(
                n >= first_alone
                    ? alone(n)
                    : compared(dir, lines_of(files[2 * n]), lines_of(files[2 * n + 1]), model.rules));
            std::string shown;
            for (const Row& row : rows) {
                if (!shown.empty()) shown += " ";
                shown += (row.left < 0 ? "-" : std::to_string(row.left)) + "," +
                         (row.right < 0 ? "-" : std::to_string(row.right)) + "," +
                         (row.differs ? "x" : "-");
            }
            const size_t at = model.input.size() + 2 * n;
            EXPECT_EQ(shown, oracle.lines[n])
                << "case " << n << ": " << input[at] << "| " << input[at + 1];
        }
    }
}

}  // namespace
}  // namespace vantrel
