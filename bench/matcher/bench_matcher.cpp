// Times match_lines on one input pair and writes its opcodes, one "tag i1 i2 j1 j2" per line.
// Usage: bench_matcher LEFT RIGHT OPCODES_OUT [RUNS]; prints the median seconds of RUNS runs
// and how far the first run raised the process's peak memory, in MB.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "text/line_split.h"
#include "text/sequence_matcher.h"

namespace {

long peak_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s LEFT RIGHT OPCODES_OUT [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 4 ? std::max(1, std::stoi(argv[4])) : 5;
    const std::string left_text = read_file(argv[1]), right_text = read_file(argv[2]);
    const auto left = vantrel::split_lines(left_text), right = vantrel::split_lines(right_text);
    std::vector<double> seconds;
    std::vector<vantrel::Opcode> opcodes;
    const long peak_before = peak_kb();
    long matcher_kb = 0;
    for (int n = 0; n < runs; ++n) {
        const auto start = std::chrono::steady_clock::now();
        opcodes = vantrel::match_lines(left, right);
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (n == 0) matcher_kb = peak_kb() - peak_before;
    }
    std::sort(seconds.begin(), seconds.end());
    FILE* out = std::fopen(argv[3], "w");
    if (!out) return 1;
    for (const auto& op : opcodes) {
        std::fprintf(out, "%s %zu %zu %zu %zu\n", vantrel::op_tag_name(op.tag).data(), op.i1, op.i2,
                     op.j1, op.j2);
    }
    std::fclose(out);
    std::printf("%.6f %.1f\n", seconds[seconds.size() / 2], matcher_kb / 1024.0);
    return 0;
}
