// Tests of pairing removed with added files: identical ones first, then by
// the share of lines in common, best first, each file once.
#include "compare/rename_pairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace vantrel {
namespace {

// A text candidate whose lines are the letters of `lines`, one a line.
RenameCandidate text(const std::string& path, const std::string& lines,
                     const std::string& digest = "") {
    std::vector<uint64_t> hashes(lines.begin(), lines.end());
    std::sort(hashes.begin(), hashes.end());
    return {path, lines.size() + 1, digest.empty() ? path + lines : digest, hashes};
}

std::vector<std::tuple<std::string, std::string, unsigned>> named(
    const std::vector<RenamePair>& pairs, const std::vector<RenameCandidate>& left,
    const std::vector<RenameCandidate>& right) {
    std::vector<std::tuple<std::string, std::string, unsigned>> out;
    for (const RenamePair& p : pairs) out.emplace_back(left[p.left].path, right[p.right].path, p.percent);
    return out;
}

TEST(RenamePairs, ShareOfLinesInCommon) {
    auto percent = [](const std::string& a, const std::string& b) {
        return lines_in_common_percent(*text("a", a).lines, *text("b", b).lines);
    };
    EXPECT_EQ(percent("abcd", "abcd"), 100u);
    EXPECT_EQ(percent("abcd", "dcba"), 100u);  // order does not count
    EXPECT_EQ(percent("abc", "abcdef"), 50u);  // per the longer side
    EXPECT_EQ(percent("aab", "abb"), 66u);     // a line counts as often as both hold it
    EXPECT_EQ(percent("abc", "xyz"), 0u);
    EXPECT_EQ(percent("", "abc"), 0u);
}

TEST(RenamePairs, IdenticalFirstThenBestShareEachFileOnce) {
    const std::vector<RenameCandidate> left = {
        text("old/copy.txt", "abcdefghij", "same"),
        text("old/edited.txt", "klmnopqrst"),      // 60% like new/edited.txt
        text("old/far.txt", "uvwxyz0123"),         // 40% like new/far.txt: below 50
        text("old/twin.txt", "klmnoVWXYZ"),        // 50% like new/edited.txt, taken
        {"old/binary.bin", 9, "bin", std::nullopt},
    };
    const std::vector<RenameCandidate> right = {
        text("new/copy.txt", "abcdefghij", "same"),
        text("new/edited.txt", "klmnop5678"),
        text("new/far.txt", "uvwx456789"),
        {"new/binary.bin", 9, "bin", std::nullopt},
        {"new/empty.txt", 0, "e3b0", std::vector<uint64_t>{}},
    };
    using Named = std::vector<std::tuple<std::string, std::string, unsigned>>;
    EXPECT_EQ(named(pair_renames(left, right, 50, true), left, right),
              (Named{{"old/binary.bin", "new/binary.bin", 100},
                     {"old/copy.txt", "new/copy.txt", 100},
                     {"old/edited.txt", "new/edited.txt", 60}}));
    EXPECT_EQ(named(pair_renames(left, right, 40, true), left, right).back(),
              std::make_tuple(std::string("old/far.txt"), std::string("new/far.txt"), 40u));
    // Past the limit, identical files only.
    EXPECT_EQ(pair_renames(left, right, 50, false).size(), 2u);
}

}  // namespace
}  // namespace vantrel
