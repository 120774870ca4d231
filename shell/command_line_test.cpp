// Tests of the command-line parser: accepted words, usage errors and help.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/constants.h"

namespace vantrel {
namespace {

struct ParseCase {
    std::vector<std::string> words;
    int status;            // exit status when the parser ends the process
    bool runs;             // the words are accepted
    CommandLine expected;  // when accepted
};

TEST(CommandLine, TwoPathWords) {
    const ParseCase cases[] = {
        {{"a.txt", "b.txt"}, 0, true, {"a.txt", "b.txt", ""}},
        {{"a.txt", "b.txt", "-o", "r.xlsx"}, 0, true, {"a.txt", "b.txt", "r.xlsx"}},
        {{"-o", "r.xlsx", "a b", "c,d"}, 0, true, {"a b", "c,d", "r.xlsx"}},
        {{"a.txt", "b.txt", "--output", ""}, 0, true, {"a.txt", "b.txt", ""}},
        {{"a.txt", "b.txt", "c.txt"}, 2, false, {}},     // surplus word
        {{"-o", "r.xlsx"}, 2, false, {}},                // missing positionals
        {{"a.txt", "b.txt", "-o"}, 2, false, {}},        // option without value
        {{"a.txt", "b.txt", "--colour"}, 2, false, {}},  // unknown option
        {{"a.txt", "-h"}, 0, false, {}},                 // help
        {{"--help", "x"}, 0, false, {}},
    };
    for (const ParseCase& c : cases) {
        std::ostringstream out, err;
        ParseResult result = parse_two_path_words(c.words, out, err);
        std::string shown = ::testing::PrintToString(c.words);
        ASSERT_EQ(result.args.has_value(), c.runs) << shown;
        if (c.runs) {
            EXPECT_EQ(result.args->path1, c.expected.path1) << shown;
            EXPECT_EQ(result.args->path2, c.expected.path2) << shown;
            EXPECT_EQ(result.args->output, c.expected.output) << shown;
            EXPECT_EQ(out.str() + err.str(), "") << shown;
        } else {
            EXPECT_EQ(result.exit_status, c.status) << shown;
            if (c.status == 2) {
                EXPECT_NE(err.str().find("Usage"), std::string::npos) << err.str();
                EXPECT_NE(err.str().find("error"), std::string::npos) << err.str();
            }
        }
    }
}

// Parses `words` as the program would (one word: the one-path parser) and
// expects `printed` on standard output, nothing else, and exit status 0.
void expect_printed_and_done(const std::vector<std::string>& words, const std::string& printed) {
    std::ostringstream out, err;
    ParseResult result = words.size() == 1 ? parse_one_path_words(words, out, err)
                                           : parse_two_path_words(words, out, err);
    std::string shown = ::testing::PrintToString(words);
    EXPECT_FALSE(result.args) << shown;
    EXPECT_EQ(result.exit_status, 0) << shown;
    EXPECT_EQ(out.str(), printed) << shown;
    EXPECT_EQ(err.str(), "") << shown;
}

TEST(CommandLine, OneHelpTextForEveryMode) {
    std::string help = help_text();
    for (const char* text : {"vantrel <path(1st)> <path(2nd)>", "path1", "path2", "-o,--output",
                             "Required string argument of file path(1st)",
                             "Required string argument of file path(2nd)", "Output file path",
                             "--version", "Usage: vantrel [OPTIONS] path1 path2\n",
                             "\n       vantrel path1\n", "\n       vantrel\n",
                             "Two paths:", "One path:", "30 seconds", "No arguments:", "window"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text << "\n" << help;
    }
    const std::vector<std::string> requests[] = {
        {"-h"}, {"--help"}, {"a", "-h"}, {"-o", "r.xlsx", "--help"}};
    for (const auto& words : requests) expect_printed_and_done(words, help);
}

TEST(CommandLine, VersionInEveryMode) {
    const std::string expected = "vantrel " + std::string(version) + "\n";
    const std::vector<std::string> requests[] = {
        {"--version"}, {"a", "--version"}, {"a", "b", "--version"}};
    for (const auto& words : requests) expect_printed_and_done(words, expected);
}

TEST(CommandLine, OnePathUsageErrors) {
    for (const char* word : {"-o", "--output=r.xlsx", "--colour"}) {
        std::ostringstream out, err;
        ParseResult result = parse_one_path_words({word}, out, err);
        EXPECT_FALSE(result.args) << word;
        EXPECT_EQ(result.exit_status, 2) << word;
        EXPECT_NE(err.str().find("Usage"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "") << word;
    }
}

TEST(CommandLine, OnePathWord) {
    std::ostringstream out, err;
    ParseResult result = parse_one_path_words({"some, path.txt"}, out, err);
    ASSERT_TRUE(result.args);
    EXPECT_EQ(result.args->path1, "some, path.txt");
}

}  // namespace
}  // namespace vantrel
