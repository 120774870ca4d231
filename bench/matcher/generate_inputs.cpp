// Writes the matcher benchmark's input pairs (<name>.left / <name>.right) into a folder.
// Deterministic: the same build writes the same bytes on every run.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// splitmix64: small, fast and fully specified, so the inputs never depend on
// the standard library's distributions.
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        // The state moves on by a fixed step and only the copy in z is mixed, so the seed alone
        // decides the whole sequence.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; n must not be 0, as it is the divisor.
    size_t below(size_t n) { return static_cast<size_t>(next() % n); }
    // The top 53 bits fit a double exactly and scale to the range from 0 up to but not including
    // 1, so p = 0 never succeeds and p = 1 always does.
    bool chance(double p) { return static_cast<double>(next() >> 11) * 0x1.0p-53 < p; }

  private:
    uint64_t state_;
};

using Lines = std::vector<std::string>;

// Lines of a C-like source file: short structural lines that repeat (their
// share is `structural`, with blank lines and "}" most frequent) and
// statements built from a pool of names, mostly unique.
class SourceLines {
  public:
    SourceLines(uint64_t seed, double structural) : random_(seed), structural_(structural) {
        for (int n = 0; n < 4000; ++n) {
            static const char* const parts[] = {"count", "index", "buffer", "node",  "value",
                                                "size",  "next",  "result", "item",  "offset",
                                                "total", "entry", "name",   "width", "flag"};
            // The remainder picks the word and the quotient the suffix, so no name occurs twice: n
            // = 17 gives "buffer_1".
            names_.push_back(std::string(parts[n % 15]) + "_" + std::to_string(n / 15));
        }
    }

    // Takes a varying number of draws from the shared random_. Adding, removing or reordering a
    // draw here changes every line generated after it, and so the benchmark's inputs.
    std::string line() {
        if (random_.chance(structural_)) {
            // Weighted: the first lines are the most common.
            static const char* const common[] = {"",
                                                 "}",
                                                 "    }",
                                                 "{",
                                                 "        }",
                                                 "    return 0;",
                                                 "        break;",
                                                 "    } else {",
                                                 "#endif",
                                                 "        return false;",
                                                 "        return true;",
                                                 "    default:",
                                                 "public:",
                                                 "private:",
                                                 "            continue;",
                                                 "    return result;",
                                                 " */",
                                                 "/**",
                                                 "#include <stdio.h>",
                                                 "#include <stdlib.h>"};
            size_t pick = random_.below(20);
            // The second draw is bounded by the first: a first pick of 9 leaves indexes 0 to 9.
            // Index 0 can follow any first pick, while index 19 needs 19 twice, one chance in 400.
            pick = random_.below(pick + 1);  // favours small indexes
            return common[pick];
        }
        // Indents by 4, 8 or 12 spaces.
        const std::string indent(4 * (1 + random_.below(3)), ' ');
        // The names and the number are drawn in separate statements, which fixes the order of the
        // draws; operands within one expression may be evaluated in an order that differs between
        // compilers.
        const std::string& a = name();
        const std::string& b = name();
        const std::string number = std::to_string(random_.below(10000));
        switch (random_.below(8)) {
            case 0:
                return indent + "int " + a + " = " + b + " + " + number + ";";
            case 1:
                return indent + "if (" + a + " != " + b + ") {";
            case 2:
                return indent + a + "(" + b + ", " + number + ");";
            case 3:
                return indent + "for (size_t i = 0; i < " + a + "; ++i) {";
            case 4:
                return indent + "return " + a + ";";
            case 5:
                return indent + "// update " + a + " from " + b;
            case 6:
                return indent + a + "->" + b + " = " + number + ";";
            default:
                return indent + "case " + number + ": " + a + " = " + b + "; break;";
        }
    }

    // Continues the object's random sequence, so a second call gives other lines than the first.
    Lines file(size_t count) {
        Lines lines;
        lines.reserve(count);
        while (lines.size() < count) lines.push_back(line());
        return lines;
    }

    // A copy with about `rate` of the lines changed, deleted or preceded by new ones.
    Lines edit(const Lines& lines, double rate) {
        Lines out;
        // Leaves 2% of spare room. An edit adds a third of a line on average (a replacement adds
        // 0, a deletion -1, an insertion 2), so at a rate of 0.01 a million lines grow by only
        // about 3300.
        out.reserve(lines.size() + lines.size() / 50);
        for (const std::string& l : lines) {
            if (!random_.chance(rate)) {
                out.push_back(l);
                continue;
            }
            switch (random_.below(3)) {
                case 0:
                    // The new line can by chance equal the old one, most easily a frequent one
                    // such as "}", so slightly fewer lines than `rate` suggests may really differ.
                    out.push_back(line());
                    break;
                case 1:
                    // Deleted: the line is simply not copied.
                    break;
                default:
                    // One to three new lines go in, and the old line is kept after them.
                    for (size_t n = 1 + random_.below(3); n > 0; --n) out.push_back(line());
                    out.push_back(l);
            }
        }
        return out;
    }

  private:
    const std::string& name() { return names_[random_.below(names_.size())]; }

    Random random_;
    double structural_;
    // Filled in the constructor and not changed afterwards, so the references that name() returns
    // stay valid while line() uses them.
    std::vector<std::string> names_;
};

// Binary mode keeps '\n' as one byte on every platform. Each line gets one, the last included; an
// empty list gives an empty file.
void write(const std::string& path, const Lines& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& l : lines) out << l << '\n';
}

// An ofstream creates files but not folders, so `folder` has to exist beforehand.
void write_pair(const std::string& folder, const std::string& name, const Lines& left,
                const Lines& right) {
    write(folder + "/" + name + ".left", left);
    write(folder + "/" + name + ".right", right);
    std::printf("%s\n", name.c_str());
}

// The number makes each line unique, so a line can match at one place only on the other side.
Lines numbered(size_t count, const char* text) {
    Lines lines;
    for (size_t n = 0; n < count; ++n) lines.push_back(text + std::to_string(n));
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::pair<const char*, size_t> sizes[] = {
        {"10k", 10000}, {"100k", 100000}, {"1M", 1000000}};
    for (auto [label, count] : sizes) {
        // The seed is the line count here and the count plus one in the repetitive set, so two
        // inputs of equal size do not start from the same random state.
        SourceLines source(count, 0.25);
        const Lines base = source.file(count);
        // The edit draws on from where file() stopped, so its new lines are not a replay of the
        // base's first lines.
        write_pair(folder, std::string("source-") + label, base, source.edit(base, 0.01));
    }
    for (auto [label, count] : sizes) {
        SourceLines source(count + 1, 0.7);
        const Lines base = source.file(count);
        write_pair(folder, std::string("repetitive-") + label, base, source.edit(base, 0.01));
    }
    for (size_t count : {20000, 80000}) {
        const Lines left = numbered(count, "    value = table[");
        Lines right = left;
        // Swaps neighbours: 0 1 2 3 becomes 1 0 3 2. Both sides hold the same unique lines, yet
        // only one line of each swapped pair can be matched in order, so at most half of them.
        for (size_t n = 0; n + 1 < count; n += 2) std::swap(right[n], right[n + 1]);
        write_pair(folder, "swapped-" + std::to_string(count / 1000) + "k", left, right);
    }
    // 100 copies of one block: frequent lines, yet not popular (at most n/100 + 1 copies).
    for (size_t block_lines : {200, 1000}) {
        SourceLines source(block_lines, 0.25);
        const Lines block = source.file(block_lines);
        Lines repeated;
        for (int n = 0; n < 100; ++n) repeated.insert(repeated.end(), block.begin(), block.end());
        // Both sides are edited copies of the same repeated text, each with its own draws, so the
        // changes fall at different places. The label counts the lines before editing: 200 lines
        // times 100 copies is 20k, and 200 / 10 gives the 20.
        write_pair(folder, "repeated-block-" + std::to_string(block_lines / 10) + "k",
                   source.edit(repeated, 0.01), source.edit(repeated, 0.01));
    }
    {
        // The seeds differ, but both sides still draw about a quarter of their lines from the same
        // short structural ones, so equal lines occur without any common origin.
        SourceLines left(11, 0.25), right(12, 0.25);
        write_pair(folder, "unrelated-100k", left.file(100000), right.file(100000));
    }
    return 0;
}
