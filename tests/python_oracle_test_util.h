// Test helper: runs tests/line_oracle.py once over a batch of cases.
#ifndef VANTREL_TESTS_PYTHON_ORACLE_TEST_UTIL_H_
#define VANTREL_TESTS_PYTHON_ORACLE_TEST_UTIL_H_

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/test_support.h"

namespace vantrel::test {

// /usr/bin/python3, else the first python3 on PATH, else empty.
inline std::string find_python3() {
    // The fixed path wins over PATH, so a python3 found earlier on PATH is used only when this one
    // is missing.
    if (testing::is_executable("/usr/bin/python3")) return "/usr/bin/python3";
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty PATH entry means the current folder: in "/opt/bin::/bin" the second candidate
        // is "./python3".
        const std::string candidate = (dir.empty() ? "." : dir) + "/python3";
        if (testing::is_executable(candidate)) return candidate;
    }
    return "";
}

// Inside single quotes the shell expands nothing, so only a quote itself needs care: it closes the
// text, adds an escaped quote and opens it again. For example, it's becomes 'it'\''s'.
inline std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// An empty `error` with `ran` false means no python3 was found; a failed script fills `error`.
// `lines` is filled only when `ran` is true.
struct OracleAnswer {
    bool ran = false;  // false: no python3 (skip) or the script failed (see error)
    std::string error;
    std::vector<std::string> lines;
};

// Sends `cases` (one input line each) to line_oracle.py in `mode` and returns its output lines.
inline OracleAnswer ask_line_oracle(const std::string& mode,
                                    const std::vector<std::string>& cases) {
    OracleAnswer answer;
    const std::string python = find_python3();
    if (python.empty()) return answer;
    namespace fs = std::filesystem;
    // The process id and mode keep test processes running at once, and different modes, out of
    // each other's files. `mode` also goes unquoted into the command, so it must be a plain word.
    const fs::path dir = fs::temp_directory_path() /
                         ("vantrel-oracle-" + std::to_string(testing::process_id()) + "-" + mode);
    fs::create_directories(dir);
    const fs::path in = dir / "in.txt", out = dir / "out.txt";
    {
        // The block closes the file, which flushes it before the script reads it. A case holding a
        // newline would arrive as two.
        std::ofstream file(in, std::ios::binary);
        for (const std::string& line : cases) file << line << '\n';
    }
    const std::string script = std::string(VANTREL_SOURCE_DIR) + "/tests/line_oracle.py";
    const std::string command = shell_quote(python) + " " + shell_quote(script) + " " + mode + " " +
                                shell_quote(in.string()) + " " + shell_quote(out.string());
    if (std::system(command.c_str()) != 0) {
        answer.error = "python3 failed: " + command;
    } else {
        answer.ran = true;
        std::ifstream file(out, std::ios::binary);
        for (std::string line; std::getline(file, line);) answer.lines.push_back(line);
    }
    // With an error code, a failed removal does not throw, and the answer already read is still
    // returned.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return answer;
}

}  // namespace vantrel::test

#endif  // VANTREL_TESTS_PYTHON_ORACLE_TEST_UTIL_H_
