// Moved blocks: keys hashed to ids, runs grown from anchors on rare keys
// along their diagonals, then taken longest first from a priority queue.
#include "text/moved_blocks.h"

#include <algorithm>
#include <queue>
#include <unordered_map>

namespace vantrel {
namespace {

// Each line's key as a small number, equal keys equal numbers, over both
// lists; the count of each number on each side.
struct KeyIds {
    std::vector<uint32_t> left, right;
    std::vector<size_t> left_count, right_count;
};

KeyIds number_keys(const std::vector<MoveLine>& removed, const std::vector<MoveLine>& added) {
    KeyIds ids;
    std::unordered_map<std::string_view, uint32_t> id_of;
    id_of.reserve(removed.size() + added.size());
    auto number = [&](const std::vector<MoveLine>& lines, std::vector<uint32_t>& out, bool left) {
        out.reserve(lines.size());
        for (const MoveLine& line : lines) {
            auto [it, fresh] = id_of.try_emplace(line.key, static_cast<uint32_t>(id_of.size()));
            if (fresh) {
                ids.left_count.push_back(0);
                ids.right_count.push_back(0);
            }
            out.push_back(it->second);
            ++(left ? ids.left_count : ids.right_count)[it->second];
        }
    };
    number(removed, ids.left, true);
    number(added, ids.right, false);
    return ids;
}

// Sums over a prefix of a side's lines, so that any run is weighed at once.
struct Weights {
    std::vector<size_t> nonblank{0};
    std::vector<uint64_t> letters_digits{0};

    explicit Weights(const std::vector<MoveLine>& lines) {
        nonblank.reserve(lines.size() + 1);
        letters_digits.reserve(lines.size() + 1);
        for (const MoveLine& line : lines) {
            nonblank.push_back(nonblank.back() + (line.blank ? 0 : 1));
            letters_digits.push_back(letters_digits.back() + line.letters_digits);
        }
    }
    bool enough(size_t begin, size_t count) const {
        return nonblank[begin + count] - nonblank[begin] >= kMinMovedLines &&
               letters_digits[begin + count] - letters_digits[begin] >= kMinMovedLettersDigits;
    }
};

// Longest first; ties: the earlier left line, then the earlier right line.
struct LaterFirst {
    bool operator()(const MovedBlock& a, const MovedBlock& b) const {
        if (a.count != b.count) return a.count < b.count;
        if (a.left != b.left) return a.left > b.left;
        return a.right > b.right;
    }
};

}  // namespace

std::vector<MovedBlock> find_moved_blocks(const std::vector<MoveLine>& removed,
                                          const std::vector<MoveLine>& added, size_t anchor_limit) {
    if (removed.empty() || added.empty()) return {};
    const KeyIds ids = number_keys(removed, added);
    auto rare = [&](uint32_t id) {
        return ids.left_count[id] <= anchor_limit && ids.right_count[id] <= anchor_limit;
    };
    // Where each rare key stands among the added lines, grouped by key.
    std::vector<size_t> first_of(ids.left_count.size() + 1, 0);
    for (uint32_t id : ids.right) {
        if (rare(id)) ++first_of[id + 1];
    }
    for (size_t id = 1; id < first_of.size(); ++id) first_of[id] += first_of[id - 1];
    std::vector<size_t> places(first_of.back());
    {
        std::vector<size_t> next(first_of.begin(), first_of.end() - 1);
        for (size_t j = 0; j < ids.right.size(); ++j) {
            if (rare(ids.right[j])) places[next[ids.right[j]]++] = j;
        }
    }
    // Anchors: a removed and an added line with the same rare key, by
    // diagonal (right minus left), then down it.
    struct Anchor {
        int64_t diagonal;
        size_t left;
        bool operator<(const Anchor& o) const {
            return diagonal != o.diagonal ? diagonal < o.diagonal : left < o.left;
        }
    };
    std::vector<Anchor> anchors;
    for (size_t i = 0; i < ids.left.size(); ++i) {
        const uint32_t id = ids.left[i];
        if (!rare(id)) continue;
        for (size_t p = first_of[id]; p < first_of[id + 1]; ++p) {
            anchors.push_back({static_cast<int64_t>(places[p]) - static_cast<int64_t>(i), i});
        }
    }
    std::sort(anchors.begin(), anchors.end());

    // Each anchor grows both ways into the longest run of equal keys on its
    // diagonal within one run number per side; an anchor inside the run
    // grown last on its diagonal adds nothing, so each diagonal is walked
    // once.
    auto same = [&](size_t i, size_t j) { return ids.left[i] == ids.right[j]; };
    auto joined = [&](size_t i, size_t j) {  // line i + 1 and j + 1 follow i and j
        return removed[i + 1].run == removed[i].run && added[j + 1].run == added[j].run;
    };
    // The weights are those of the removed copy: its key equals the added
    // copy's, so both hold the same letters, digits and blank lines.
    const Weights left_weights(removed);
    std::priority_queue<MovedBlock, std::vector<MovedBlock>, LaterFirst> candidates;
    bool walked = false;
    int64_t walked_diagonal = 0;
    size_t walked_end = 0;
    for (const Anchor& anchor : anchors) {
        if (walked && anchor.diagonal == walked_diagonal && anchor.left < walked_end) continue;
        size_t begin = anchor.left, end = anchor.left + 1;
        const size_t j0 = static_cast<size_t>(static_cast<int64_t>(begin) + anchor.diagonal);
        size_t j = j0;
        while (begin > 0 && j > 0 && joined(begin - 1, j - 1) && same(begin - 1, j - 1)) {
            --begin;
            --j;
        }
        size_t k = j0 + 1;
        while (end < removed.size() && k < added.size() && joined(end - 1, k - 1) && same(end, k)) {
            ++end;
            ++k;
        }
        walked = true;
        walked_diagonal = anchor.diagonal;
        walked_end = end;
        if (left_weights.enough(begin, end - begin)) candidates.push({begin, j, end - begin});
    }

    std::vector<bool> left_taken(removed.size(), false), right_taken(added.size(), false);
    std::vector<MovedBlock> blocks;
    while (!candidates.empty()) {
        const MovedBlock run = candidates.top();
        candidates.pop();
        size_t t = 0;
        while (t < run.count && !left_taken[run.left + t] && !right_taken[run.right + t]) ++t;
        if (t == run.count) {
            if (!left_weights.enough(run.left, run.count)) continue;
            for (size_t u = 0; u < run.count; ++u) {
                left_taken[run.left + u] = true;
                right_taken[run.right + u] = true;
            }
            blocks.push_back(run);
            continue;
        }
        // Cut to the untaken parts.
        size_t part = 0;
        for (t = 0; t <= run.count; ++t) {
            const bool free =
                t < run.count && !left_taken[run.left + t] && !right_taken[run.right + t];
            if (free) continue;
            if (t > part && left_weights.enough(run.left + part, t - part)) {
                candidates.push({run.left + part, run.right + part, t - part});
            }
            part = t + 1;
        }
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const MovedBlock& a, const MovedBlock& b) { return a.left < b.left; });
    return blocks;
}

}  // namespace vantrel
