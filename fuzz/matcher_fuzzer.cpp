// libFuzzer target: match_ids / match_lines on two small line lists must give
// opcodes that cover both lists in order, with truly equal "equal" ranges, and
// the same opcodes as a line-by-line port of difflib's algorithm.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "text/sequence_matcher.h"

namespace {

using vantrel::Opcode;
using vantrel::OpTag;

// difflib.SequenceMatcher(None, a, b).get_opcodes() as Python computes it: run
// lengths carried from row to row, every row of every range read. Quadratic,
// but the plainest statement of the intended result.
std::vector<Opcode> difflib_opcodes(const std::vector<int>& a, const std::vector<int>& b) {
    std::unordered_map<int, std::vector<size_t>> b2j;
    for (size_t j = 0; j < b.size(); ++j) b2j[b[j]].push_back(j);
    if (b.size() >= 200) {
        std::erase_if(b2j,
                      [&](const auto& entry) { return entry.second.size() > b.size() / 100 + 1; });
    }
    struct Match {
        size_t i, j, k;
    };
    // j2len[j + 1]: length of the run ending at the previous row and right line j.
    std::vector<size_t> j2len(b.size() + 1), next(b.size() + 1), touched, next_touched;
    auto find_longest_match = [&](size_t alo, size_t ahi, size_t blo, size_t bhi) {
        Match best{alo, blo, 0};
        for (size_t i = alo; i < ahi; ++i) {
            if (auto found = b2j.find(a[i]); found != b2j.end()) {
                for (size_t j : found->second) {
                    if (j < blo) continue;
                    if (j >= bhi) break;
                    const size_t k = next[j + 1] = j2len[j] + 1;
                    next_touched.push_back(j + 1);
                    if (k > best.k) best = {i + 1 - k, j + 1 - k, k};
                }
            }
            for (size_t j : touched) j2len[j] = 0;
            touched.swap(next_touched);
            next_touched.clear();
            j2len.swap(next);
        }
        for (size_t j : touched) j2len[j] = 0;
        touched.clear();
        while (best.i > alo && best.j > blo && a[best.i - 1] == b[best.j - 1])
            --best.i, --best.j, ++best.k;
        while (best.i + best.k < ahi && best.j + best.k < bhi &&
               a[best.i + best.k] == b[best.j + best.k])
            ++best.k;
        return best;
    };
    std::vector<Match> blocks;
    std::vector<std::array<size_t, 4>> queue{{0, a.size(), 0, b.size()}};
    while (!queue.empty()) {
        const auto [alo, ahi, blo, bhi] = queue.back();
        queue.pop_back();
        const Match m = find_longest_match(alo, ahi, blo, bhi);
        if (m.k == 0) continue;
        blocks.push_back(m);
        if (alo < m.i && blo < m.j) queue.push_back({alo, m.i, blo, m.j});
        if (m.i + m.k < ahi && m.j + m.k < bhi) queue.push_back({m.i + m.k, ahi, m.j + m.k, bhi});
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const Match& x, const Match& y) { return x.i < y.i; });
    std::vector<Match> merged;
    for (const Match& m : blocks) {
        if (!merged.empty() && merged.back().i + merged.back().k == m.i &&
            merged.back().j + merged.back().k == m.j) {
            merged.back().k += m.k;
        } else {
            merged.push_back(m);
        }
    }
    merged.push_back({a.size(), b.size(), 0});
    std::vector<Opcode> opcodes;
    size_t i = 0, j = 0;
    for (const Match& m : merged) {
        if (i < m.i && j < m.j) {
            opcodes.push_back({OpTag::kReplace, i, m.i, j, m.j});
        } else if (i < m.i) {
            opcodes.push_back({OpTag::kDelete, i, m.i, j, m.j});
        } else if (j < m.j) {
            opcodes.push_back({OpTag::kInsert, i, m.i, j, m.j});
        }
        i = m.i + m.k, j = m.j + m.k;
        if (m.k) opcodes.push_back({OpTag::kEqual, m.i, i, m.j, j});
    }
    return opcodes;
}

void check_cover(const std::vector<Opcode>& opcodes, const std::vector<int>& a,
                 const std::vector<int>& b) {
    size_t i = 0, j = 0;
    bool last_equal = false;
    for (const Opcode& op : opcodes) {
        CHECK(op.i1 == i && op.j1 == j && op.i1 <= op.i2 && op.j1 <= op.j2);
        const size_t left = op.i2 - op.i1, right = op.j2 - op.j1;
        switch (op.tag) {
            case OpTag::kEqual:
                CHECK(left == right && left > 0 && !last_equal);
                CHECK(std::equal(a.begin() + op.i1, a.begin() + op.i2, b.begin() + op.j1));
                break;
            case OpTag::kReplace:
                CHECK(left > 0 && right > 0);
                break;
            case OpTag::kDelete:
                CHECK(left > 0 && right == 0);
                break;
            case OpTag::kInsert:
                CHECK(left == 0 && right > 0);
                break;
        }
        last_equal = op.tag == OpTag::kEqual;
        i = op.i2, j = op.j2;
    }
    CHECK(i == a.size() && j == b.size());
}

}  // namespace

// Input: alphabet byte, split byte, then one line per byte (its value modulo the
// alphabet); bytes from 0xF8 up repeat the last 4 to 32 lines, for long runs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const unsigned alphabet = data[0] & 0x80 ? 1 + data[0] : 1 + (data[0] & 0x7F) % 24;
    const size_t split = 2 + (size - 2) * data[1] / 255;
    std::vector<int> lists[2];
    for (size_t at = 2; at < size; ++at) {
        std::vector<int>& list = lists[at < split ? 0 : 1];
        if (data[at] >= 0xF8) {
            const size_t count = std::min<size_t>(list.size(), 4 * (data[at] - 0xF7));
            for (size_t k = list.size() - count, end = list.size(); k < end; ++k)
                list.push_back(list[k]);
        } else {
            list.push_back(data[at] % alphabet);
        }
        if (list.size() > 800) return 0;
    }
    const std::vector<int>& a = lists[0];
    const std::vector<int>& b = lists[1];
    const std::vector<Opcode> opcodes = vantrel::match_ids(a, b);
    check_cover(opcodes, a, b);
    CHECK(opcodes == difflib_opcodes(a, b));

    std::vector<std::string> text_a, text_b;
    for (int v : a) text_a.push_back(std::string(v % 3, ' ') + std::to_string(v));
    for (int v : b) text_b.push_back(std::string(v % 3, ' ') + std::to_string(v));
    CHECK(vantrel::match_lines({text_a.begin(), text_a.end()}, {text_b.begin(), text_b.end()}) ==
          opcodes);
    return 0;
}
