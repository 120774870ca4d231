// The moved block search against a plain reference: on small random lists,
// the blocks found equal those of taking, again and again, the longest
// untaken run that qualifies.
#include "text/moved_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace vantrel {
namespace {

// The blocks as the rule states them, by brute force: among all runs of
// equal keys within one run number, with no line taken, that hold enough,
// take the longest (ties: earlier left, then earlier right), until none is
// left.
std::vector<MovedBlock> reference_blocks(const std::vector<MoveLine>& removed,
                                         const std::vector<MoveLine>& added) {
    std::vector<bool> left_taken(removed.size()), right_taken(added.size());
    std::vector<MovedBlock> blocks;
    for (;;) {
        std::optional<MovedBlock> best;
        for (size_t i = 0; i < removed.size(); ++i) {
            for (size_t j = 0; j < added.size(); ++j) {
                size_t count = 0, nonblank = 0, letters = 0;
                while (i + count < removed.size() && j + count < added.size()) {
                    const MoveLine &a = removed[i + count], &b = added[j + count];
                    if (a.key != b.key || left_taken[i + count] || right_taken[j + count]) break;
                    if (count > 0 && (a.run != removed[i].run || b.run != added[j].run)) break;
                    ++count;
                    nonblank += a.blank ? 0 : 1;
                    letters += a.letters_digits;
                }
                if (nonblank < kMinMovedLines || letters < kMinMovedLettersDigits) continue;
                if (!best || count > best->count) best = MovedBlock{i, j, count};
            }
        }
        if (!best) break;
        for (size_t t = 0; t < best->count; ++t) {
            left_taken[best->left + t] = right_taken[best->right + t] = true;
        }
        blocks.push_back(*best);
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const MovedBlock& a, const MovedBlock& b) { return a.left < b.left; });
    return blocks;
}

// A random list over a few keys, some blank, in a few runs.
std::vector<MoveLine> random_lines(std::mt19937& random, size_t size, int keys) {
    static const std::string kKeys[] = {"", "a", "b", "c", "d", "e", "f", "g"};
    std::vector<MoveLine> lines;
    uint32_t run = 0;
    for (size_t i = 0; i < size; ++i) {
        if (random() % 10 == 0) ++run;
        const int k = static_cast<int>(random() % keys);
        // Key "" is blank; the others weigh 4 to 9 letters, key by key.
        lines.push_back({kKeys[k], run, k == 0, k == 0 ? 0u : static_cast<uint32_t>(3 + k)});
    }
    return lines;
}

TEST(MovedBlocksTest, EqualsTheLongestFirstReferenceOnRandomLists) {
    std::mt19937 random(32);
    for (int round = 0; round < 3000; ++round) {
        const int keys = 2 + round % 7;
        const auto removed = random_lines(random, random() % 30, keys);
        const auto added = random_lines(random, random() % 30, keys);
        ASSERT_EQ(find_moved_blocks(removed, added, std::numeric_limits<size_t>::max()),
                  reference_blocks(removed, added))
            << "round " << round;
    }
}

// With the anchor limit, a block holding one rare line is still found whole
// however often its other lines stand; one made only of frequent lines is not.
TEST(MovedBlocksTest, FrequentLinesAnchorNothingButJoinBlocks) {
    auto line = [](std::string_view key, uint32_t run) {
        return MoveLine{key, run, false, static_cast<uint32_t>(key.size())};
    };
    std::vector<MoveLine> removed, added;
    for (uint32_t run = 0; run < 20; ++run) {
        for (std::string_view key : {"closingbrace", "semicolon", "returnvalue"}) {
            removed.push_back(line(key, run));
            added.push_back(line(key, run));
        }
    }
    EXPECT_EQ(find_moved_blocks(removed, added, std::numeric_limits<size_t>::max()).size(), 20u);
    EXPECT_TRUE(find_moved_blocks(removed, added).empty());
    for (std::string_view key : {"closingbrace", "uniqueline", "semicolon", "returnvalue"}) {
        removed.push_back(line(key, 20));
    }
    added.insert(added.begin() + 1, line("uniqueline", 0));
    EXPECT_EQ(find_moved_blocks(removed, added), (std::vector<MovedBlock>{{60, 0, 4}}));
}

}  // namespace
}  // namespace vantrel
