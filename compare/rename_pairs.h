// Which removed file became which added one: files found on one side only
// paired, identical contents first, then by their share of lines in common,
// best first, each file in one pair at most.
#ifndef VANTREL_COMPARE_RENAME_PAIRS_H_
#define VANTREL_COMPARE_RENAME_PAIRS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The default least share of lines in common (percent) of a renamed pair,
// as git's rename detection has it.
inline constexpr unsigned kDefaultRenameThreshold = 50;
// Above this many files on either side, only identical files are paired
// (git's rename limit): the pairs by likeness grow with the product.
inline constexpr size_t kRenameCandidateLimit = 1000;

// A file found on one side only, as the search knows it.
struct RenameCandidate {
    std::string path;     // orders the candidates; ties among pairs go by it
    uint64_t size = 0;    // in bytes
    std::string sha256;   // of its bytes; "" when it could not be read
    // Its counted lines' hashes in ascending order (counted_line_hashes());
    // nothing when it is not text.
    std::optional<std::vector<uint64_t>> lines;
};

struct RenamePair {
    size_t left, right;  // indices into the two candidate lists
    unsigned percent;    // 100 for identical contents
};

// The share of lines in common of two texts' counted lines (ascending
// hashes): the lines both hold, each as often as the side with fewer of it
// holds it, per the longer side's lines, in whole percent rounded down. 0
// when either holds none.
unsigned lines_in_common_percent(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b);

// Pairs `left` (removed) with `right` (added) files: first those of equal
// digests (and sizes above zero), in path order; then, with `by_likeness`,
// the text files whose share of lines in common is at least `threshold`
// percent, the highest share first (ties by the added file's path, then the
// removed one's). Each file stands in one pair at most.
std::vector<RenamePair> pair_renames(const std::vector<RenameCandidate>& left,
                                     const std::vector<RenameCandidate>& right,
                                     unsigned threshold, bool by_likeness);

}  // namespace vantrel

#endif  // VANTREL_COMPARE_RENAME_PAIRS_H_
