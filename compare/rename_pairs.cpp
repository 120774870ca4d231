// Renamed files paired: identical ones by their digests, then the rest by
// their share of lines in common, counted on sorted line hashes.
#include "compare/rename_pairs.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace vantrel {

// Walks both lists together; they must be sorted ascending, or equal hashes are passed by. A
// repeated hash counts as often as both sides hold it: {1,2,2,5} and {2,2,2,7,9} share 2, and 2 *
// 100 / 5 gives 40. Fractions are dropped.
unsigned lines_in_common_percent(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    const size_t longer = std::max(a.size(), b.size());
    // Also keeps the division below from a zero length when both lists are empty.
    if (a.empty() || b.empty()) return 0;
    size_t common = 0, i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] < b[j]) {
            ++i;
        } else if (b[j] < a[i]) {
            ++j;
        } else {
            ++common;
            ++i;
            ++j;
        }
    }
    return static_cast<unsigned>(common * 100 / longer);
}

std::vector<RenamePair> pair_renames(const std::vector<RenameCandidate>& left,
                                     const std::vector<RenameCandidate>& right,
                                     unsigned threshold, bool by_likeness) {
    std::vector<RenamePair> pairs;
    std::vector<bool> left_taken(left.size()), right_taken(right.size());
    // Identical files first, whatever their number: by digest, each side in
    // path order.
    auto by_path = [](const std::vector<RenameCandidate>& files) {
        std::vector<size_t> order(files.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return files[a].path < files[b].path; });
        return order;
    };
    std::multimap<std::string, size_t> removed;
    for (size_t i : by_path(left)) {
        // Empty files all have the same digest and would pair with one another, so they stay out,
        // as do files with no digest.
        if (left[i].size > 0 && !left[i].sha256.empty()) removed.emplace(left[i].sha256, i);
    }
    for (size_t j : by_path(right)) {
        if (right[j].size == 0 || right[j].sha256.empty()) continue;
        auto found = removed.find(right[j].sha256);
        if (found == removed.end()) continue;
        pairs.push_back({found->second, j, 100});
        left_taken[found->second] = right_taken[j] = true;
        // Erases this one entry and not the whole key, so two left files with one digest can pair
        // with two right files, each used once.
        removed.erase(found);
    }
    if (!by_likeness) return pairs;

    std::vector<RenamePair> likely;
    for (size_t i = 0; i < left.size(); ++i) {
        if (left_taken[i] || !left[i].lines) continue;
        const std::vector<uint64_t>& a = *left[i].lines;
        for (size_t j = 0; j < right.size(); ++j) {
            if (right_taken[j] || !right[j].lines) continue;
            const std::vector<uint64_t>& b = *right[j].lines;
            // No more lines can be in common than the shorter side holds.
            const size_t shorter = std::min(a.size(), b.size());
            const size_t longer = std::max(a.size(), b.size());
            // The share cannot exceed shorter * 100 / longer, so no pair is lost by skipping the
            // walk: at threshold 50, 40 lines against 100 give 4000 < 5000.
            if (longer == 0 || shorter * 100 < uint64_t{threshold} * longer) continue;
            const unsigned percent = lines_in_common_percent(a, b);
            // Even at threshold 0, files that share no line stay unpaired.
            if (percent >= threshold && percent > 0) likely.push_back({i, j, percent});
        }
    }
    std::sort(likely.begin(), likely.end(), [&](const RenamePair& x, const RenamePair& y) {
        // Only the percents are swapped between x and y, so higher shares come first and ties go
        // by right path, then left path.
        return std::tie(y.percent, right[x.right].path, left[x.left].path) <
               std::tie(x.percent, right[y.right].path, left[y.left].path);
    });
    // Best pairs first, each file once: with L1-R1 at 90, L1-R2 at 80 and L2-R1 at 70, the first
    // is kept and L2 and R2 stay unpaired.
    for (const RenamePair& pair : likely) {
        if (left_taken[pair.left] || right_taken[pair.right]) continue;
        left_taken[pair.left] = right_taken[pair.right] = true;
        pairs.push_back(pair);
    }
    return pairs;
}

}  // namespace vantrel
