// Tests of which rows a detail sheet folds away, given the opcodes.
#include "report/folded_runs.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Opcodes from a layout of runs: each an equal run ('=') or a difference
// ('-' left lines only, '+' right lines only, '~' as many on each side) of
// `n` lines, one after the other.
std::vector<Opcode> layout(std::initializer_list<std::pair<char, size_t>> runs) {
    std::vector<Opcode> ops;
    // Running positions in the left and right file: each opcode begins where the one before it
    // ended on both sides, so the runs join up without gaps.
    size_t i = 0, j = 0;
    for (auto [kind, n] : runs) {
        // A kind missing from one side gets no lines there, while '=' and '~' get `n` on both. The
        // longer side is therefore `n` for each run, which is also its number of rows, so the
        // wanted spans can be counted from the layout alone.
        const size_t left = kind == '+' ? 0 : n;
        const size_t right = kind == '-' ? 0 : n;
        const OpTag tag = kind == '='   ? OpTag::kEqual
                          : kind == '-' ? OpTag::kDelete
                          : kind == '+' ? OpTag::kInsert
                                        : OpTag::kReplace;
        ops.push_back({tag, i, i + left, j, j + right});
        i += left;
        j += right;
    }
    return ops;
}

// Take the case of ten equal lines, one changed, ten equal. The first run starts at row 0 and
// keeps three rows at its end only, giving [0, 7). The change is row 10, so the last run starts at
// 11, keeps three rows at its start and gives [14, 21).
TEST(FoldedRuns, KeepThreeLinesAroundEachDifference) {
    // With this limit no run is cut at the sheet's end, so such cases test the context rule alone.
    constexpr uint64_t kAll = UINT64_MAX;
    const struct {
        const char* name;
        std::vector<Opcode> opcodes;
        uint64_t rows_shown;
        std::vector<RowSpan> want;
    } cases[] = {
        {"no lines", {}, kAll, {}},
        {"a difference alone", layout({{'~', 5}}), kAll, {}},
        {"leading and trailing runs",
         layout({{'=', 10}, {'~', 1}, {'=', 10}}),
         kAll,
         {{0, 7}, {14, 21}}},
        {"a run between two differences keeps three on each side",
         layout({{'-', 2}, {'=', 20}, {'+', 1}}),
         kAll,
         {{5, 19}}},
        {"six lines between differences all stay",
         layout({{'~', 1}, {'=', 6}, {'~', 1}}),
         kAll,
         {}},
        {"seven lines between differences fold one",
         layout({{'~', 1}, {'=', 7}, {'~', 1}}),
         kAll,
         {{4, 5}}},
        {"short leading and trailing runs stay", layout({{'=', 3}, {'-', 1}, {'=', 3}}), kAll, {}},
        {"a difference on the first and last lines",
         layout({{'+', 1}, {'=', 8}, {'-', 1}}),
         kAll,
         {{4, 6}}},
        {"no difference: the first three lines stay", layout({{'=', 50}}), kAll, {{3, 50}}},
        {"no difference in four lines folds the last", layout({{'=', 4}}), kAll, {{3, 4}}},
        {"no difference in three lines", layout({{'=', 3}}), kAll, {}},
        {"a replace of unequal sides takes the longer side's rows",
         {{OpTag::kEqual, 0, 5, 0, 5},
          {OpTag::kReplace, 5, 9, 5, 6},
          {OpTag::kEqual, 9, 19, 6, 16}},
         kAll,
         {{0, 2}, {12, 19}}},
        {"rows past the sheet's end fold nowhere",
         layout({{'~', 1}, {'=', 100}, {'~', 1}, {'=', 100}}),
         50,
         {{4, 50}}},
        {"a run that the sheet's end cuts short of its context",
         layout({{'~', 1}, {'=', 100}, {'~', 1}}),
         4,
         {}},
        {"runs beyond the sheet's end",
         layout({{'=', 10}, {'~', 1}, {'=', 10}, {'~', 1}, {'=', 10}}),
         9,
         {{0, 7}}},
    };
    // An EXPECT lets the remaining cases run after a mismatch, and the name tells which one it
    // was.
    for (const auto& c : cases) {
        EXPECT_EQ(folded_runs(c.opcodes, c.rows_shown), c.want) << c.name;
    }
}

}  // namespace
}  // namespace vantrel
