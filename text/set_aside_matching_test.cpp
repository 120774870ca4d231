// Tests of matching with the lines set aside taken out and put back.
#include "text/set_aside_matching.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

std::vector<std::string_view> lines_of(const std::vector<std::string>& lines) {
    return {lines.begin(), lines.end()};
}

std::vector<bool> blank(const std::vector<std::string>& lines) {
    std::vector<bool> flags;
    for (const std::string& line : lines) flags.push_back(line.empty());
    return flags;
}

// The blocks as "tag i1-i2/j1-j2".
std::vector<std::string> shown(const std::vector<Opcode>& ops) {
    std::vector<std::string> out;
    for (const Opcode& op : ops) {
        out.push_back(std::string(op_tag_name(op.tag)) + " " + std::to_string(op.i1) + "-" +
                      std::to_string(op.i2) + "/" + std::to_string(op.j1) + "-" +
                      std::to_string(op.j2));
    }
    return out;
}

TEST(SetAsideMatching, LinesSetAsideNeverSteerTheMatch) {
    struct Case {
        std::vector<std::string> left, right;
        std::vector<std::string> blocks;
    } cases[] = {
        // A blank line that a plain match would anchor on stays apart: "b"
        // still meets "b".
        {{"a", "", "b", "c"},
         {"a", "b", "", "X"},
         {"equal 0-1/0-1", "delete 1-2/1-1", "equal 2-3/1-2", "insert 3-3/2-3", "replace 3-4/3-4"}},
        {{"", "a", "", ""}, {"a"}, {"delete 0-1/0-0", "equal 1-2/0-1", "delete 2-4/1-1"}},
        {{"a", "", "", "b"}, {"a", "", "b"}, {"equal 0-1/0-1", "replace 1-3/1-2", "equal 3-4/2-3"}},
        // Blank lines inside a changed block get rows of their own, where
        // they stand, and never face a changed line.
        {{"a", "x", "", "y", "b"},
         {"a", "b"},
         {"equal 0-1/0-1", "delete 1-4/1-1", "equal 4-5/1-2"}},
        // Rows A|C, blank|nothing, B|D: as many differing rows as without it.
        {{"A", "", "B"}, {"C", "D"}, {"replace 0-2/0-1", "replace 2-3/1-2"}},
        {{"A", "B"}, {"C", "", "", "D"}, {"replace 0-1/0-3", "replace 1-2/3-4"}},
        {{"x", "", "y"}, {"u", "", "v"}, {"replace 0-3/0-3"}},
        {{"x", "", "", "y", "z"},
         {"", "u", "", "v"},
         {"insert 0-0/0-1", "replace 0-3/1-3", "replace 3-5/3-4"}},
        {{}, {"", ""}, {"insert 0-0/0-2"}},
        {{"a"}, {"a"}, {"equal 0-1/0-1"}},
    };
    for (const Case& c : cases) {
        std::vector<Opcode> ops = match_with_lines_set_aside(lines_of(c.left), lines_of(c.right),
                                                             blank(c.left), blank(c.right));
        EXPECT_EQ(shown(ops), c.blocks) << ::testing::PrintToString(c.left);
        // The blocks cover both lists, in order, without a gap.
        size_t i = 0, j = 0;
        for (const Opcode& op : ops) {
            EXPECT_EQ(op.i1, i);
            EXPECT_EQ(op.j1, j);
            i = op.i2, j = op.j2;
        }
        EXPECT_EQ(i, c.left.size());
        EXPECT_EQ(j, c.right.size());
    }
}

}  // namespace
}  // namespace vantrel
