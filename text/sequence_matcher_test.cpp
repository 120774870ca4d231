// Tests of match_lines / match_ids: hand cases, then thousands of random cases against difflib.
#include "text/sequence_matcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "text/compiler.h"
#include "tests/python_oracle_test_util.h"

namespace vantrel {
namespace {

using Seq = std::vector<int>;

// Opcodes as line_oracle.py prints them: "<tag initial> i1 i2 j1 j2 ...".
std::string render(const std::vector<Opcode>& opcodes) {
    std::string out;
    for (const Opcode& op : opcodes) {
        // No separator goes before the first opcode, so an empty opcode list renders as an empty
        // string, which is what the first hand case expects.
        if (!out.empty()) out += ' ';
        // The four tag names start with different letters, so one letter is enough to tell the
        // tags apart.
        out += op_tag_name(op.tag)[0];
        for (size_t v : {op.i1, op.i2, op.j1, op.j2}) out += ' ' + std::to_string(v);
    }
    return out;
}

// Runs both entry points and insists they agree.
std::string match(const Seq& left, const Seq& right) {
    std::vector<std::string> text_left, text_right;
    // Equal ids give equal texts and different ids different texts, so both entry points see the
    // same pattern of equal lines.
    for (int v : left) text_left.push_back("line " + std::to_string(v));
    for (int v : right) text_right.push_back("line " + std::to_string(v));
    // The views point into text_left and text_right, which therefore must not change or go away
    // before match_lines has run.
    const std::vector<std::string_view> view_left(text_left.begin(), text_left.end());
    const std::vector<std::string_view> view_right(text_right.begin(), text_right.end());
    const std::string by_ids = render(match_ids(left, right));
    EXPECT_EQ(render(match_lines(view_left, view_right)), by_ids);
    return by_ids;
}

Seq chars(std::string_view text) { return Seq(text.begin(), text.end()); }

TEST(MatchLines, HandCases) {
    const Seq popular(200, 'x');  // 200 right lines: more than 3 copies is popular
    struct Case {
        Seq left, right;
        std::string opcodes;
    };
    // In the "qabxcd" case, "ab" and "cd" are equally long and the earlier one wins. That leaves q
    // to delete, x against y to replace and f to insert. With 200 popular x lines, a left "x"
    // still grows an empty match at the start of the range to one line, while in "yx" the y stops
    // that growth and the whole range becomes one replace.
    const Case cases[] = {
        {{}, {}, ""},
        {{}, chars("ab"), "i 0 0 0 2"},
        {chars("ab"), {}, "d 0 2 0 0"},
        {chars("abc"), chars("abc"), "e 0 3 0 3"},
        {chars("qabxcd"), chars("abycdf"), "d 0 1 0 0 e 1 3 0 2 r 3 4 2 3 e 4 6 3 5 i 6 6 5 6"},
        // The longest match wins over the earlier, shorter one.
        {chars(" abcd"), chars("abcd abcd"), "i 0 0 0 4 e 0 5 4 9"},
        // A popular line never anchors a match, but it extends one from the range's start.
        {chars("x"), popular, "e 0 1 0 1 i 1 1 1 200"},
        {chars("yx"), popular, "r 0 2 0 200"},
    };
    for (const Case& c : cases) EXPECT_EQ(match(c.left, c.right), c.opcodes) << c.opcodes;
}

// All cases come from one generator with a fixed seed, so adding, removing or reordering a draw
// changes every case after it. Expected results are not stored but asked of the oracle, so such a
// change needs no other update.
class CaseMaker {
  public:
    // Result is in [0, n), or 0 for n = 0, where the remainder would divide by zero.
    unsigned below(unsigned n) { return n ? random_() % n : 0; }

    Seq random_seq(unsigned length, unsigned alphabet) {
        Seq seq(length);
        for (int& v : seq) v = static_cast<int>(below(alphabet));
        return seq;
    }

    // A copy of `seq` after a few deletions, insertions, replacements, block
    // copies and moves, and swaps of neighbouring lines.
    Seq edit(Seq seq, unsigned alphabet) {
        // Zero edits is possible, so a copy can come back unchanged.
        for (unsigned n = below(6); n > 0; --n) {
            const unsigned size = static_cast<unsigned>(seq.size());
            // The position may be the end of the list; length is then 0, so erasing, replacing,
            // moving and swapping do nothing while an insertion appends. With size 10 and at 7,
            // length is at most 3.
            const unsigned at = below(size + 1), length = std::min(size - at, 1 + below(8));
            switch (below(6)) {
                case 0:
                    seq.erase(seq.begin() + at, seq.begin() + at + length);
                    break;
                case 1: {
                    const Seq extra = random_seq(1 + below(5), alphabet);
                    seq.insert(seq.begin() + at, extra.begin(), extra.end());
                    break;
                }
                case 2:
                    for (unsigned k = at; k < at + length; ++k)
                        seq[k] = static_cast<int>(below(alphabet));
                    break;
                case 3: {
                    // The block is copied out first because a vector cannot insert a range of its
                    // own elements.
                    const Seq block(seq.begin() + at, seq.begin() + at + length);
                    const unsigned to = below(size + 1);
                    seq.insert(seq.begin() + to, block.begin(), block.end());
                    break;
                }
                case 4:
                    // Moves the block in front of a line at or before it: with at 3, length 2 and
                    // target 1, 0 1 2 3 4 becomes 0 3 4 1 2.
                    std::rotate(seq.begin() + below(at + 1), seq.begin() + at,
                                seq.begin() + at + length);
                    break;
                default:
                    // Swaps separate pairs, so 0 1 2 3 becomes 1 0 3 2; an odd last line stays
                    // where it is.
                    for (unsigned k = at; k + 1 < at + length; k += 2)
                        std::swap(seq[k], seq[k + 1]);
                    break;
            }
        }
        return seq;
    }

    std::vector<std::pair<Seq, Seq>> make_cases() {
        std::vector<std::pair<Seq, Seq>> cases;
        // Short lists over tiny alphabets: ties everywhere.
        for (int n = 0; n < 2500; ++n) {
            // With an alphabet of 1 all lines are equal, and a length of 0 gives empty sides.
            const unsigned alphabet = 1 + below(4);
            cases.emplace_back(random_seq(below(14), alphabet), random_seq(below(14), alphabet));
        }
        // Two edits of one list: long runs between changes, and repeats.
        for (int n = 0; n < 600; ++n) {
            const unsigned alphabet = 2 + below(80);
            const Seq base = random_seq(below(400), alphabet);
            // edit() takes its list by value, so both sides start from the same untouched base.
            cases.emplace_back(edit(base, alphabet), edit(base, alphabet));
        }
        // A block repeated with small changes: many equally long runs.
        for (int n = 0; n < 200; ++n) {
            const Seq block = random_seq(1 + below(30), 2 + below(40));
            Seq base;
            for (unsigned copies = 2 + below(30); copies > 0; --copies) {
                base.insert(base.end(), block.begin(), block.end());
            }
            cases.emplace_back(edit(base, 50), edit(base, 50));
        }
        // Right lists around 200 lines, with lines exactly at n/100 + 1 copies
        // (indexed) and one more (popular).
        for (unsigned size : {150u, 198u, 199u, 200u, 201u, 299u, 300u, 301u, 450u}) {
            for (int n = 0; n < 30; ++n) {
                // Gives 2 for 199 lines, 3 for 200 and 4 for 300. Below 200 lines no line is
                // popular, whatever its count.
                const unsigned limit = size / 100 + 1;
                Seq right;
                for (unsigned k = 0; k < limit; ++k) right.push_back(1000);
                for (unsigned k = 0; k <= limit; ++k) right.push_back(1001);
                for (unsigned k = 0; k <= limit + 1; ++k) right.push_back(1002);
                // Filler values stay below 219, so they never add copies of 1000, 1001 or 1002 and
                // the counts above hold.
                const unsigned alphabet = 20 + below(200);
                const Seq filler = random_seq(size - static_cast<unsigned>(right.size()), alphabet);
                right.insert(right.end(), filler.begin(), filler.end());
                std::shuffle(right.begin(), right.end(), random_);
                // Sorting a prefix puts equal lines next to each other, giving runs of one
                // repeated line.
                if (n % 2) std::sort(right.begin(), right.begin() + below(size));
                // Only the left side is edited, since an edit on the right could change its size
                // or the copy counts.
                cases.emplace_back(edit(right, alphabet + 3), right);
            }
        }
        // Larger edited lists, so that long runs and row sampling come into play.
        for (int n = 0; n < 30; ++n) {
            const unsigned alphabet = 5 + below(3000);
            const Seq base = random_seq(500 + below(2500), alphabet);
            cases.emplace_back(edit(edit(base, alphabet), alphabet), edit(base, alphabet));
        }
        return cases;
    }

  private:
    std::mt19937 random_{20240611};
};

std::string join(const Seq& seq) {
    std::string out;
    for (int v : seq) out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

TEST(MatchLines, AgreesWithDifflib) {
    const std::vector<std::pair<Seq, Seq>> cases = CaseMaker().make_cases();
    std::vector<std::string> input;
    for (const auto& [left, right] : cases) {
        // Each case takes two input lines, left then right, and an empty list still takes its own
        // empty line, so the pairing holds.
        input.push_back(join(left));
        input.push_back(join(right));
    }
    const test::OracleAnswer oracle = test::ask_line_oracle("opcodes", input);
    // Only a run that did not happen and left no error text is skipped; one with an error fails
    // below.
    if (!oracle.ran && oracle.error.empty()) GTEST_SKIP() << "no python3 to compare with";
    ASSERT_TRUE(oracle.ran) << oracle.error;
    // Must come before the loop, which indexes the answers by case number.
    ASSERT_EQ(oracle.lines.size(), cases.size());
    for (size_t n = 0; n < cases.size(); ++n) {
        const auto& [left, right] = cases[n];
        // Stops at the first mismatch, so one failing pair is printed rather than thousands.
        ASSERT_EQ(match(left, right), oracle.lines[n])
            << "case " << n << "\nleft:  " << join(left) << "\nright: " << join(right);
    }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST(MultiplyFold, HalvesAgreeWithTheWideProduct) {
    // Values on both sides of the 32-bit boundary, the constants used by hash_key, and the
    // extremes 0 and all ones, where carries between halves are largest. The loops try all 64
    // ordered pairs, so each value appears as either factor.
    const uint64_t values[] = {0,
                               1,
                               0xFFFFFFFFu,
                               0x100000000u,
                               0xA0761D6478BD642FULL,
                               0xE7037ED1A0B428DBULL,
                               0x9E3779B97F4A7C15ULL,
                               ~0ULL};
    for (uint64_t a : values) {
        for (uint64_t b : values) {
            EXPECT_EQ(multiply_fold_by_halves(a, b), multiply_fold(a, b)) << a << " * " << b;
        }
    }
}

}  // namespace
}  // namespace vantrel
