// Gestalt line matching whose opcodes equal difflib.SequenceMatcher(None, a, b).get_opcodes().
//
// Written by hand because no C++ library reproduces difflib's choices (which
// longest match wins, the popular-line rule, the extension over equal lines),
// and a straight port is quadratic on inputs such as lines swapped in pairs.
//
// difflib's find_longest_match scans every row of a range and returns, among
// the longest runs of equal non-popular lines, the one starting earliest on the
// left, then on the right. This version finds the same run reading few rows.
// Each left line knows the longest such run through it anywhere (its row
// bound); the range's largest bound caps the run length. For a guess s, every
// run of s or more lines holds two matched lines starting at one of the rows
// sampled every s - 1, where an index of the right list's line pairs finds it;
// if the best run met is shorter than s, s shrinks and the scan repeats. Row
// bounds no larger than the best run so far skip rows and end scans early.
#include "text/sequence_matcher.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "text/compiler.h"

namespace vantrel {
namespace {

using Pos = uint32_t;

// Multiply-fold mixing as in wyhash. Hand-written because std::hash is the
// identity for int and, for strings, took about 40% of the time on 10k-line
// inputs, twice what this needs.
inline uint64_t fold_multiply(uint64_t a, uint64_t b) { return multiply_fold(a, b); }

constexpr uint64_t kSeed1 = 0xA0761D6478BD642FULL, kSeed2 = 0xE7037ED1A0B428DBULL;

inline uint64_t hash_key(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    uint64_t seed = n * 0x9E3779B97F4A7C15ULL;
    uint64_t w1 = 0, w2 = 0;
    for (; n > 16; p += 16, n -= 16) {
        std::memcpy(&w1, p, 8);
        std::memcpy(&w2, p + 8, 8);
        seed = fold_multiply(w1 ^ kSeed1, w2 ^ seed ^ kSeed2);
    }
    // The last 1 to 16 bytes, read as two possibly overlapping words.
    if (n >= 8) {
        std::memcpy(&w1, p, 8);
        std::memcpy(&w2, p + n - 8, 8);
    } else if (n >= 4) {
        uint32_t x, y;
        std::memcpy(&x, p, 4);
        std::memcpy(&y, p + n - 4, 4);
        w1 = x, w2 = y;
    } else if (n > 0) {
        w1 = uint64_t{p[0]} << 16 | uint64_t{p[n / 2]} << 8 | p[n - 1];
        w2 = 0;
    } else {
        w1 = w2 = 0;
    }
    return fold_multiply(w1 ^ kSeed1, w2 ^ seed ^ kSeed2);
}

inline uint64_t hash_key(int value) {
    return fold_multiply(static_cast<uint32_t>(value) ^ kSeed1, kSeed2);
}

// Numbers the distinct lines of the right list 0, 1, 2... in order of first
// appearance, then looks up left lines. An open-addressing table sized once.
template <class Key>
class Interner {
  public:
    explicit Interner(const std::vector<Key>& right) : right_(right) {
        size_t capacity = 16;
        while (capacity < right.size() * 2) capacity *= 2, --shift_;
        slots_.assign(capacity, Slot{0, 0});
        right_ids_.resize(right.size());
        first_.reserve(right.size());
        for_each_slot(right, [&](size_t n, Slot& slot, uint64_t hash) {
            if (slot.id_plus_one == 0) {
                first_.push_back(static_cast<Pos>(n));
                slot = Slot{static_cast<Pos>(first_.size()), static_cast<uint32_t>(hash)};
            }
            right_ids_[n] = slot.id_plus_one - 1;
        });
    }

    std::vector<Pos>& right_ids() { return right_ids_; }
    Pos size() const { return static_cast<Pos>(first_.size()); }

    // Ids of all `keys`, with size() for keys not on the right.
    std::vector<Pos> find(const std::vector<Key>& keys) {
        std::vector<Pos> ids(keys.size());
        for_each_slot(keys, [&](size_t n, const Slot& slot, uint64_t) {
            ids[n] = slot.id_plus_one == 0 ? size() : slot.id_plus_one - 1;
        });
        return ids;
    }

  private:
    struct Slot {
        Pos id_plus_one;
        uint32_t tag;  // low bits of the hash
    };

    // Calls visit(n, slot, hash) with the slot holding keys[n] or the empty
    // slot where it belongs, in order. Hashes run a few keys ahead so that
    // their slots are already on their way into the cache.
    template <class Visit>
    void for_each_slot(const std::vector<Key>& keys, Visit visit) {
        constexpr size_t kAhead = 16;
        uint64_t hashes[kAhead];
        const size_t n = keys.size();
        for (size_t k = 0; k < std::min(n, kAhead); ++k) hashes[k] = hash_key(keys[k]);
        for (size_t k = 0; k < n; ++k) {
            const uint64_t hash = hashes[k % kAhead];
            if (k + kAhead < n) {
                const uint64_t ahead = hashes[k % kAhead] = hash_key(keys[k + kAhead]);
                prefetch_for_read(&slots_[ahead >> shift_]);
            }
            visit(k, probe(keys[k], hash), hash);
        }
    }

    Slot& probe(const Key& key, uint64_t hash) {
        const size_t mask = slots_.size() - 1;
        const auto tag = static_cast<uint32_t>(hash);
        for (size_t at = hash >> shift_;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.id_plus_one == 0 ||
                (slot.tag == tag && right_[first_[slot.id_plus_one - 1]] == key)) {
                return slot;
            }
        }
    }

    const std::vector<Key>& right_;
    std::vector<Pos> first_;  // per id, its first right position
    std::vector<Pos> right_ids_;
    std::vector<Slot> slots_;
    int shift_ = 64 - 4;  // 64 - log2(capacity)
};

// Maximum of a fixed array over [lo, hi): a sparse table over blocks of 32
// values, plus a scan of the partial blocks at either end.
class RangeMax {
  public:
    explicit RangeMax(const std::vector<Pos>& values) : values_(values) {
        const size_t blocks = (values.size() + kBlock - 1) / kBlock;
        std::vector<Pos> level(blocks);
        for (size_t i = 0; i < values.size(); ++i) {
            level[i / kBlock] = std::max(level[i / kBlock], values[i]);
        }
        table_.push_back(std::move(level));
        for (size_t width = 1; width * 2 <= blocks; width *= 2) {
            const std::vector<Pos>& below = table_.back();
            std::vector<Pos> next(blocks - width * 2 + 1);
            for (size_t b = 0; b < next.size(); ++b) next[b] = std::max(below[b], below[b + width]);
            table_.push_back(std::move(next));
        }
    }

    Pos max(Pos lo, Pos hi) const {
        const Pos first = (lo + kBlock - 1) / kBlock, last = hi / kBlock;  // whole blocks
        if (first >= last) return scan(lo, hi);
        const int level = std::bit_width(last - first) - 1;
        const std::vector<Pos>& row = table_[level];
        return std::max({scan(lo, first * kBlock), row[first], row[last - (Pos{1} << level)],
                         scan(last * kBlock, hi)});
    }

  private:
    static constexpr Pos kBlock = 32;

    Pos scan(Pos lo, Pos hi) const {
        Pos best = 0;
        for (Pos i = lo; i < hi; ++i) best = std::max(best, values_[i]);
        return best;
    }

    const std::vector<Pos>& values_;
    std::vector<std::vector<Pos>> table_;
};

struct Match {
    Pos i, j, k;
};

// find_longest_match of difflib over dense ids: `a` holds values in
// [0, alphabet], `b` in [0, alphabet); the value `alphabet` marks left lines
// that never occur on the right.
class LongestMatch {
  public:
    LongestMatch(const std::vector<Pos>& a, const std::vector<Pos>& b, Pos alphabet)
        : a_(a), b_(b), starts_(alphabet + 2, 0) {
        index_right(alphabet);
        core_a_.resize(a.size());
        for (size_t i = 0; i < a.size(); ++i) {
            const Pos id = a[i];
            core_a_[i] = id < alphabet && starts_[id + 1] > starts_[id] ? id : kNoLeft;
        }
        compute_row_bounds();
        range_max_.emplace(row_bound_);
    }

    Match find(Pos alo, Pos ahi, Pos blo, Pos bhi) const {
        auto [i, j, k] = find_core(alo, ahi, blo, bhi);
        // Like difflib, grow the run over equal lines on both ends, popular ones included.
        while (i > alo && j > blo && a_[i - 1] == b_[j - 1]) --i, --j, ++k;
        while (i + k < ahi && j + k < bhi && a_[i + k] == b_[j + k]) ++k;
        return {i, j, k};
    }

  private:
    static constexpr Pos kNoLeft = std::numeric_limits<Pos>::max();
    static constexpr Pos kNoRight = kNoLeft - 1;

    static uint64_t pair_key(Pos next, Pos j) { return uint64_t{next} << 32 | j; }

    // Right positions of each non-popular line (difflib's b2j), twice: by
    // position, and by the line that follows, then position.
    void index_right(Pos alphabet) {
        const size_t nb = b_.size();
        for (Pos id : b_) ++starts_[id + 2];
        const size_t popular_above = nb >= 200 ? nb / 100 + 1 : std::numeric_limits<size_t>::max();
        for (Pos id = 0; id < alphabet; ++id) {
            if (starts_[id + 2] > popular_above) starts_[id + 2] = 0;
        }
        core_b_.resize(nb);
        for (Pos j = 0; j < nb; ++j) core_b_[j] = starts_[b_[j] + 2] > 0 ? b_[j] : kNoRight;
        for (size_t id = 2; id < starts_.size(); ++id) starts_[id] += starts_[id - 1];
        // starts_[id + 1] is the cursor of `id`; once filled, it is the start of id + 1.
        positions_.resize(starts_.back());
        pair_keys_.resize(starts_.back());
        for (Pos j = 0; j < nb; ++j) {
            const Pos id = core_b_[j];
            if (id == kNoRight) continue;
            const Pos at = starts_[id + 1]++;
            positions_[at] = j;
            pair_keys_[at] = pair_key(j + 1 < nb ? core_b_[j + 1] : kNoRight, j);
        }
        for (Pos id = 0; id < alphabet; ++id) {
            if (starts_[id + 1] - starts_[id] > 1) {
                std::sort(pair_keys_.begin() + starts_[id], pair_keys_.begin() + starts_[id + 1]);
            }
        }
    }

    // Right positions j >= from where lines j, j + 1 equal left lines i, i + 1
    // (i indexed), ascending.
    std::pair<const uint64_t*, const uint64_t*> pair_cells(Pos i, Pos from) const {
        const Pos id = core_a_[i], next = core_a_[i + 1];
        const uint64_t* first = pair_keys_.data() + starts_[id];
        const uint64_t* last = pair_keys_.data() + starts_[id + 1];
        if (next == kNoLeft) return {first, first};
        first = std::lower_bound(first, last, pair_key(next, from));
        last = std::lower_bound(first, last, (uint64_t{next} + 1) << 32);
        return {first, last};
    }

    // row_bound_[i]: the longest run of equal non-popular lines through left
    // line i, anywhere in the right list. Runs of two or more lines are found
    // from their first two lines and walked once; that costs far less than
    // visiting every pair of equal lines when some lines are frequent.
    void compute_row_bounds() {
        const Pos na = static_cast<Pos>(core_a_.size()), nb = static_cast<Pos>(core_b_.size());
        row_bound_.assign(na, 0);
        for (Pos i = 0; i < na; ++i) {
            if (core_a_[i] == kNoLeft) continue;
            row_bound_[i] = std::max<Pos>(row_bound_[i], 1);
            if (i + 1 == na || core_a_[i + 1] == kNoLeft) continue;
            auto [first, last] = pair_cells(i, 0);
            for (const uint64_t* at = first; at != last; ++at) {
                const auto j = static_cast<Pos>(*at);
                if (i > 0 && j > 0 && core_a_[i - 1] == core_b_[j - 1]) continue;
                Pos length = 2;
                while (i + length < na && j + length < nb &&
                       core_a_[i + length] == core_b_[j + length]) {
                    ++length;
                }
                for (Pos r = i; r < i + length; ++r) {
                    row_bound_[r] = std::max(row_bound_[r], length);
                }
            }
        }
    }

    // The longest run of equal non-popular lines inside the range, earliest on
    // the left, then on the right; {alo, blo, 0} when there is none.
    Match find_core(Pos alo, Pos ahi, Pos blo, Pos bhi) const {
        const Pos limit = std::min(ahi - alo, bhi - blo);
        if (limit == 0) return {alo, blo, 0};
        Pos stride = std::min(limit, range_max_->max(alo, ahi));
        if (stride == 0) return {alo, blo, 0};
        while (stride >= 2) {
            const Match best = find_runs(alo, ahi, blo, bhi, stride);
            if (best.k >= stride) return best;
            // No run reaches `stride` lines; the longest has at least best.k.
            if (stride == 2) break;
            stride = std::max({best.k, stride / 2, Pos{2}});
        }
        // Every run is a single line: the first row with a match in range wins.
        for (Pos r = alo; r < ahi; ++r) {
            if (row_bound_[r] == 0) continue;
            const Pos id = core_a_[r];
            const Pos* last = positions_.data() + starts_[id + 1];
            const Pos* at = std::lower_bound(positions_.data() + starts_[id], last, blo);
            if (at != last && *at < bhi) return {r, *at, 1};
        }
        return {alo, blo, 0};
    }

    // The best run among those of `stride` (at least 2) or more lines, or a
    // shorter one when there are none. A run of `stride` lines holds
    // stride - 1 cells whose next lines also match, so sampling every
    // (stride - 1)-th row for such cells meets every run of `stride` lines.
    Match find_runs(Pos alo, Pos ahi, Pos blo, Pos bhi, Pos stride) const {
        Match best{alo, blo, 0};
        bool may_stop = false;
        const Pos step = stride - 1;
        for (Pos r = alo + step - 1; r + 1 < ahi; r += step) {
            // Runs met at this row or later ones start after best.i, so only
            // longer ones can still win.
            const bool past_best = r >= best.i + best.k;
            if (may_stop && past_best) {
                may_stop = false;
                if (range_max_->max(r, ahi) <= best.k) break;
            }
            const Pos bound = row_bound_[r];
            if (bound < stride || bound < best.k || (bound == best.k && past_best)) continue;
            auto [first, last] = pair_cells(r, blo);
            for (const uint64_t* at = first; at != last; ++at) {
                const auto cell = static_cast<Pos>(*at);
                if (cell + 1 >= bhi) break;
                Pos i = r, j = cell;
                while (i > alo && j > blo && core_a_[i - 1] == core_b_[j - 1]) --i, --j;
                Pos end = r + 2, right = cell + 2;
                while (end < ahi && right < bhi && core_a_[end] == core_b_[right]) ++end, ++right;
                const Pos k = end - i;
                if (k > best.k || (k == best.k && (i < best.i || (i == best.i && j < best.j)))) {
                    best = {i, j, k};
                    may_stop = true;
                }
            }
        }
        return best;
    }

    const std::vector<Pos>& a_;
    const std::vector<Pos>& b_;
    std::vector<Pos> starts_;          // per id, offset of its positions
    std::vector<Pos> positions_;       // right positions grouped by id
    std::vector<uint64_t> pair_keys_;  // the same, as pair_key(next line, position)
    std::vector<Pos> core_a_;          // id, or kNoLeft when it can never anchor a match
    std::vector<Pos> core_b_;          // id, or kNoRight for popular lines
    std::vector<Pos> row_bound_;
    std::optional<RangeMax> range_max_;
};

std::vector<Opcode> match_dense(const std::vector<Pos>& a, const std::vector<Pos>& b,
                                Pos alphabet) {
    const Pos na = static_cast<Pos>(a.size()), nb = static_cast<Pos>(b.size());
    std::vector<Match> blocks;
    if (na > 0 && nb > 0) {
        const LongestMatch finder(a, b, alphabet);
        // difflib's queue of ranges still to match; the order does not change the result.
        struct Range {
            Pos alo, ahi, blo, bhi;
        };
        std::vector<Range> pending{{0, na, 0, nb}};
        while (!pending.empty()) {
            const auto [alo, ahi, blo, bhi] = pending.back();
            pending.pop_back();
            const Match m = finder.find(alo, ahi, blo, bhi);
            if (m.k == 0) continue;
            blocks.push_back(m);
            if (alo < m.i && blo < m.j) pending.push_back({alo, m.i, blo, m.j});
            if (m.i + m.k < ahi && m.j + m.k < bhi) {
                pending.push_back({m.i + m.k, ahi, m.j + m.k, bhi});
            }
        }
        std::sort(blocks.begin(), blocks.end(),
                  [](const Match& x, const Match& y) { return x.i < y.i; });
    }
    std::vector<Opcode> opcodes;
    Pos i = 0, j = 0;
    auto emit_gap = [&](Pos ai, Pos bj) {
        if (i < ai && j < bj) {
            opcodes.push_back({OpTag::kReplace, i, ai, j, bj});
        } else if (i < ai) {
            opcodes.push_back({OpTag::kDelete, i, ai, j, bj});
        } else if (j < bj) {
            opcodes.push_back({OpTag::kInsert, i, ai, j, bj});
        }
    };
    for (size_t at = 0; at < blocks.size();) {
        // Diagonally adjacent blocks form one equal stretch.
        Match m = blocks[at++];
        while (at < blocks.size() && blocks[at].i == m.i + m.k && blocks[at].j == m.j + m.k) {
            m.k += blocks[at++].k;
        }
        emit_gap(m.i, m.j);
        opcodes.push_back({OpTag::kEqual, m.i, m.i + m.k, m.j, m.j + m.k});
        i = m.i + m.k;
        j = m.j + m.k;
    }
    emit_gap(na, nb);
    return opcodes;
}

template <class Key>
std::vector<Opcode> match_keys(const std::vector<Key>& left, const std::vector<Key>& right) {
    // Positions and ids are 32-bit; the top two values mark unmatched lines.
    constexpr size_t kMaxLines = std::numeric_limits<Pos>::max() - 2;
    if (left.size() > kMaxLines || right.size() > kMaxLines) {
        throw std::length_error("match_lines: too many lines");
    }
    std::vector<Pos> a, b;
    Pos alphabet;
    {
        Interner<Key> interner(right);
        a = interner.find(left);
        b = std::move(interner.right_ids());
        alphabet = interner.size();
    }
    return match_dense(a, b, alphabet);
}

}  // namespace

std::string_view op_tag_name(OpTag tag) {
    switch (tag) {
        case OpTag::kEqual:
            return "equal";
        case OpTag::kReplace:
            return "replace";
        case OpTag::kDelete:
            return "delete";
        case OpTag::kInsert:
            return "insert";
    }
    return "?";
}

std::vector<Opcode> match_lines(const std::vector<std::string_view>& left,
                                const std::vector<std::string_view>& right) {
    return match_keys(left, right);
}

std::vector<Opcode> match_ids(const std::vector<int>& left, const std::vector<int>& right) {
    return match_keys(left, right);
}

}  // namespace vantrel
