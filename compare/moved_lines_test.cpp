// The moved blocks of compared files, read back line by line: which removed
// and added lines belong to a block, and where its other copy begins.
#include "compare/moved_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/temp_dir.h"
#include "tests/test_support.h"

namespace vantrel {
namespace {

using Lines = std::vector<std::string>;

// Twelve lines both files share, around which the others move.
Lines body() {
    Lines lines;
    for (int i = 1; i <= 12; ++i) lines.push_back("shared body line " + std::to_string(i));
    return lines;
}

Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The lines "name_1();" ... "name_n();": the name's letters and a digit each.
Lines block(const std::string& name, int n, const std::string& indent = "") {
    Lines lines;
    for (int i = 1; i <= n; ++i) lines.push_back(indent + name + "_" + std::to_string(i) + "();");
    return lines;
}

// Each side's moved lines, 1-based, grouped by the other copy's first line:
// "1 2 3>16" (left lines 1 to 3, copy from right line 16), "16 17 18<1".
std::string shown(const std::vector<MovedLine>& lines, char arrow) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool starts = i == 0 || lines[i].other_first != lines[i - 1].other_first;
        if (starts && i > 0)
            out += std::string(1, arrow) + std::to_string(lines[i - 1].other_first + 1) + ", ";
        if (!starts) out += " ";
        out += std::to_string(lines[i].line + 1);
    }
    if (!lines.empty()) out += std::string(1, arrow) + std::to_string(lines.back().other_first + 1);
    return out;
}

TEST(MovedLinesTest, BlocksOfComparedFiles) {
    testing::TempDir dir;
    testing::ScopedEnv state("XDG_STATE_HOME", testing::process_log_folder().c_str());
    LineRules spaces;
    spaces.space = SpaceRule::kIgnoreChange;
    LineRules blanks;
    blanks.ignore_blank_lines = true;
    Lines edited = block("moved_line", 6);
    edited[2] = "moved_line_3(edited);";
    Lines with_blank = block("moved_line", 3);
    with_blank.insert(with_blank.begin() + 1, "");
    const Lines letters = block("moved_line", 8);
    const struct {
        const char* name;
        Lines left, right;
        LineRules rules;
        std::string left_moved, right_moved;
    } cases[] = {
        {"moved down",
         block("moved_line", 4) + body(),
         body() + block("moved_line", 4),
         {},
         "1 2 3 4>13",
         "13 14 15 16<1"},
        {"moved up",
         body() + block("moved_line", 3),
         block("moved_line", 3) + body(),
         {},
         "13 14 15>1",
         "1 2 3<13"},
        {"edited inside: the part of 2 lines is no block",
         block("moved_line", 6) + body(),
         body() + edited,
         {},
         "4 5 6>16",
         "16 17 18<4"},
        {"two copies added: the earlier one",
         block("moved_line", 3) + body(),
         body() + block("moved_line", 3) + Lines{"between"} + block("moved_line", 3),
         {},
         "1 2 3>13",
         "13 14 15<1"},
        {"two lines are too few",
         block("moved_long_name", 2) + body(),
         body() + block("moved_long_name", 2),
         {},
         "",
         ""},
        {"too few letters and digits",
         Lines{"a();", "b();", "c();", "d();"} + body(),
         body() + Lines{"a();", "b();", "c();", "d();"},
         {},
         "",
         ""},
        {"re-indented, spaces ignored", block("moved_line", 3, "  ") + body(),
         body() + block("moved_line", 3, "    "), spaces, "1 2 3>13", "13 14 15<1"},
        {"re-indented, spaces count",
         block("moved_line", 3, "  ") + body(),
         body() + block("moved_line", 3, "    "),
         {},
         "",
         ""},
        // Left lines 1-8 and right lines 13-17 (1-5) and 19-23 (4-8): of the
        // two runs of 5, the earlier left one goes first; 4-5 are taken, so
        // the other is cut to 6-8.
        {"overlapping runs cut",
         letters + body(),
         body() + Lines(letters.begin(), letters.begin() + 5) + Lines{"between"} +
             Lines(letters.begin() + 3, letters.end()),
         {},
         "1 2 3 4 5>13, 6 7 8>21",
         "13 14 15 16 17<1, 21 22 23<6"},
        {"a blank line set aside inside a block", with_blank + body(),
         body() + block("moved_line", 3), blanks, "1 3 4>13", "13 14 15<1"},
        // A line of blanks is blank as -B takes it: with -b (or -w) only.
        {"a line of blanks, blank under -b", block("moved_line", 2) + Lines{"   "} + body(),
         body() + block("moved_line", 2) + Lines{"   "}, spaces, "", ""},
        {"a line of blanks that is no blank line", block("moved_line", 2) + Lines{"   "} + body(),
         body() + block("moved_line", 2) + Lines{"   "}, {}, "1 2 3>13", "13 14 15<1"},
        {"a blank line that counts splits it",
         with_blank + body(),
         body() + block("moved_line", 3),
         {},
         "",
         ""},
    };
    for (const auto& c : cases) {
        auto text = [](const Lines& lines) {
            std::string out;
            for (const std::string& line : lines) out += line + "\n";
            return out;
        };
        std::optional<TextComparison> comparison = compare_text_files(
            dir.write("left.txt", text(c.left)), dir.write("right.txt", text(c.right)), c.rules);
        ASSERT_TRUE(comparison) << c.name;
        const MovedLines moved = find_moved_lines(*comparison);
        EXPECT_EQ(shown(moved.left, '>'), c.left_moved) << c.name;
        EXPECT_EQ(shown(moved.right, '<'), c.right_moved) << c.name;
        EXPECT_EQ(moved.left.size(), moved.lines) << c.name;
    }
}

}  // namespace
}  // namespace vantrel
