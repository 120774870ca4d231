// Tests of the command-line parser: accepted words, comparison options,
// usage errors and help.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/constants.h"
#include "tests/temp_dir.h"

namespace vantrel {
namespace {

// Each test feeds word lists to parse_words, with string streams standing in for standard output
// and standard error, and checks what comes back. A result either holds args, when the words are
// accepted, or leaves them empty and gives the exit status to end with. Most checks are table rows
// run in a loop; streams are made anew for each row, so one row's output cannot reach the next.
// Comparison options are not read field by field but turned back into text by
// options_as_arguments, so one string covers them all. Requests for help and the version share
// expect_printed_and_done.
struct Paths {
    std::string path1, path2;
    // Tells an empty second path from a missing one: {"a.txt", ""} sets it with path2 empty, while
    // a single word leaves it false with the same empty path2.
    bool two_paths = false;
    std::string output;
};

// Accepted rows stop after `expected`, and refused rows pass {} for it, because the loop compares
// the paths only when `runs` is true.
struct ParseCase {
    std::vector<std::string> words;
    int status;                // exit status when the parser ends the process
    bool runs;                 // the words are accepted
    Paths expected;            // when accepted
    // Read only for rows with status 2; the help rows leave it empty.
    const char* problem = "";  // a usage error's first line after "vantrel: "
};

// Options may stand before, after or between the paths, and a word is one path whatever spaces or
// commas it holds. Surplus paths are reported without the two that fit: "a", "b", "c", "d" gives
// "too many paths: c d". Control characters come back escaped, so the expected text for a line
// feed is a backslash and an n.
TEST(CommandLine, PathWordsAndUsageErrors) {
    const ParseCase cases[] = {
        {{"a.txt", "b.txt"}, 0, true, {"a.txt", "b.txt", true, ""}},
        {{"a.txt", "b.txt", "-o", "r.xlsx"}, 0, true, {"a.txt", "b.txt", true, "r.xlsx"}},
        {{"-o", "r.xlsx", "a b", "c,d"}, 0, true, {"a b", "c,d", true, "r.xlsx"}},
        {{"a.txt", "b.txt", "--output", ""}, 0, true, {"a.txt", "b.txt", true, ""}},
        {{"a.txt", ""}, 0, true, {"a.txt", "", true, ""}},  // an empty second path is a path
        {{"some, path.txt"}, 0, true, {"some, path.txt", "", false, ""}},
        {{"-b", "a.txt"}, 0, true, {"a.txt", "", false, ""}},
        {{"/?"}, 0, true, {"/?", "", false, ""}},  // a path here; Windows' help word
        {{"a.txt", "b.txt", "c.txt"}, 2, false, {}, "too many paths: c.txt"},
        {{"a", "b", "c", "d"}, 2, false, {}, "too many paths: c d"},
        {{"a", "b", "c\n\x1b[2J"}, 2, false, {}, "too many paths: c\\n\\x1B[2J"},
        {{"-o", "r.xlsx"}, 2, false, {}, "no path given"},
        {{"-o", "r.xlsx", "a.txt"}, 2, false, {}, "-o needs two paths (LEFT RIGHT)"},
        {{"a.txt", "b.txt", "-o"}, 2, false, {}, "option --output needs a value"},
        {{"a.txt", "b.txt", "--colour"}, 2, false, {}, "unknown option --colour"},
        {{"-q", "-z", "a.txt"}, 2, false, {}, "unknown options -q -z"},
        {{"-b"}, 2, false, {}, "no path given"},
        {{"-x"}, 2, false, {}, "option --exclude needs a value"},
        {{"a", "--carry", "old.xlsx"}, 2, false, {}, "--carry needs two paths (LEFT RIGHT)"},
        {{"--verify", "r.xlsx", "a"}, 2, false, {}, "--verify takes no path or two (LEFT RIGHT)"},
        {{"--verify", "r.xlsx", "-o", "x"}, 2, false, {}, "-o is not used with --verify"},
        {{"a.txt", "-h"}, 0, false, {}},  // help
        {{"--help", "x"}, 0, false, {}},
    };
    for (const ParseCase& c : cases) {
        std::ostringstream out, err;
        ParseResult result = parse_words(c.words, out, err);
        // Names the failing row in every message, since all rows share the same check lines.
        std::string shown = ::testing::PrintToString(c.words);
        // ASSERT rather than EXPECT, because the branch below dereferences args; a mismatch ends
        // the test and the later rows do not run.
        ASSERT_EQ(result.args.has_value(), c.runs) << shown;
        if (c.runs) {
            EXPECT_EQ(result.args->path1, c.expected.path1) << shown;
            EXPECT_EQ(result.args->path2, c.expected.path2) << shown;
            EXPECT_EQ(result.args->two_paths, c.expected.two_paths) << shown;
            EXPECT_EQ(result.args->output, c.expected.output) << shown;
            // An accepted command line is silent; joining both streams checks them at once.
            EXPECT_EQ(out.str() + err.str(), "") << shown;
        } else {
            EXPECT_EQ(result.exit_status, c.status) << shown;
            // Help rows have status 0 and are checked here for their status alone;
            // OneHelpTextForEveryMode compares the printed text.
            if (c.status == 2) {
                EXPECT_EQ(err.str(),
                          "vantrel: " + std::string(c.problem) + "\nTry 'vantrel --help'.\n")
                    << shown;
                // Usage errors go to standard error only, so output sent to a file or pipe gets
                // none of the message.
                EXPECT_EQ(out.str(), "") << shown;
            }
        }
    }
}

// With --git, plain words are revisions instead of paths, and only words after "--" are paths. So
// "-o" followed by "r.xlsx" sets the output, while "-o" after "--" lands in git_paths as a name. A
// range error repeats the value as typed: -M101% ends in "101%", and -M0 in "0".
TEST(CommandLine, GitRevisionsFolderAndPaths) {
    struct GitCase {
        std::vector<std::string> words;
        // Left empty in the refused rows, where they are not compared.
        std::vector<std::string> revisions, paths;
        std::string folder, output;
        const char* problem = "";  // a usage error's first line after "vantrel: "
    };
    const GitCase cases[] = {
        {{"--git", "v1", "v2"}, {"v1", "v2"}, {}, "", ""},
        {{"-b", "--git", "HEAD~3", "-C", "repo", "-o", "r.xlsx"}, {"HEAD~3"}, {}, "repo", "r.xlsx"},
        // After "--", paths in the repository, even those that look like options.
        {{"--git", "v1", "v2", "--", "src", "-o"}, {"v1", "v2"}, {"src", "-o"}, "", ""},
        {{"--git", "v1", "v2", "--"}, {"v1", "v2"}, {}, "", ""},
        {{"--git", "a", "b", "c"}, {}, {}, "", "", "--git takes one or two revisions"},
        {{"a", "--git", "v1"}, {}, {}, "", "", "--git takes revisions, not paths (put paths after \"--\")"},
        {{"-C", "repo", "a", "b"}, {}, {}, "", "", "-C is used with --git"},
        {{"--verify", "r.xlsx", "--git", "v1"}, {}, {}, "", "", "--git is not used with --verify"},
        {{"--git"}, {}, {}, "", "", "--git takes one or two revisions"},
        {{"--git", "-HEAD"}, {}, {}, "", "", "a revision does not start with \"-\": -HEAD"},
        {{"--no-new-file", "a", "b"}, {}, {}, "", "", "--no-new-file is used with --git"},
        {{"--no-renames", "a", "b"}, {}, {}, "", "", "--no-renames is used with --git"},
        {{"-M0", "a", "b"}, {}, {}, "", "", "-M takes a share of lines from 1% to 100% (-M50%, -M5): 0"},
        {{"-M101%", "a", "b"}, {}, {}, "", "", "-M takes a share of lines from 1% to 100% (-M50%, -M5): 101%"},
        {{"--git", "v1", "-N", "--no-new-file"}, {}, {}, "", "",
         "-N and --no-new-file are used one at a time"},
    };
    for (const GitCase& c : cases) {
        std::ostringstream out, err;
        ParseResult result = parse_words(c.words, out, err);
        const std::string shown = ::testing::PrintToString(c.words);
        // An empty problem marks a row that must be accepted. Refused rows leave the loop body
        // here, before anything dereferences args.
        if (*c.problem != '\0') {
            EXPECT_FALSE(result.args.has_value()) << shown;
            EXPECT_EQ(err.str(), "vantrel: " + std::string(c.problem) + "\nTry 'vantrel --help'.\n")
                << shown;
            continue;
        }
        // The error text is added to the message, so an unexpected refusal shows its own reason.
        ASSERT_TRUE(result.args.has_value()) << shown << err.str();
        EXPECT_EQ(result.args->git_revisions, c.revisions) << shown;
        EXPECT_EQ(result.args->git_paths, c.paths) << shown;
        EXPECT_EQ(result.args->git_folder, c.folder) << shown;
        EXPECT_EQ(result.args->output, c.output) << shown;
    }
}

// The expected text has a fixed order, whatever order the words came in: "--moves -x *.o -i" comes
// back as "--ignore-case --moves --exclude=*.o". Digits after -M without a percent sign are a
// fraction, so -M9 is 0.9 and gives 90, 05 is 0.05 and gives 5, and a bare -M gives 50. Patterns
// from -x precede those from an -X file even when -X was typed first.
TEST(CommandLine, ComparisonOptions) {
    testing::TempDir dir;
    // A real file, since parse_words reads it while parsing. Its lines cover a CR LF ending, an
    // empty line that yields no pattern, a space kept inside a pattern, and a last line without a
    // break. "#x" is expected as a pattern, not dropped as a comment.
    const std::string list = dir.write("exclude.txt", "*.log\r\n\nbuild dir\n#x");
    struct Case {
        std::vector<std::string> words;
        const char* arguments;  // options_as_arguments of what was parsed
    } cases[] = {
        {{"a", "b"}, ""},
        {{"-b", "a", "b"}, "--ignore-space-change"},
        {{"a", "b", "--ignore-all-space"}, "--ignore-all-space"},
        {{"-bw", "a", "b"}, "--ignore-all-space"},  // -w wins over -b
        {{"-B", "-i", "a"}, "--ignore-blank-lines --ignore-case"},
        {{"--moves", "-x", "*.o", "-i", "a"}, "--ignore-case --moves --exclude=*.o"},
        {{"-x", "*.o", "--exclude=build", "a", "b"}, "--exclude=*.o --exclude=build"},
        {{"-N", "a", "b"}, "--new-file"},
        // The git mode shows new files' contents unless told not to.
        {{"--git", "v1"}, "--new-file --find-renames=50"},
        {{"--git", "v1", "--no-new-file", "--no-renames"}, ""},
        // -M as git reads it: a percent, or a fraction's digits.
        {{"-M", "a", "b"}, "--find-renames=50"},
        {{"-M90%", "a", "b"}, "--find-renames=90"},
        {{"-M9", "a", "b"}, "--find-renames=90"},
        {{"--find-renames=05", "a", "b"}, "--find-renames=5"},
        {{"--git", "v1", "-M75%"}, "--new-file --find-renames=75"},
        {{"-X", list, "-x", "*.o", "a", "b"},
         "--exclude=*.o --exclude=*.log --exclude=build dir --exclude=#x"},
        // -I patterns in the order given, after the flags, before the -x ones.
        {{"-x", "*.o", "-I", "^# Gen", "--ignore-matching-lines=a, 'b'", "-B", "a"},
         "--ignore-blank-lines --ignore-matching-lines=^# Gen --ignore-matching-lines=a, 'b' "
         "--exclude=*.o"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        ParseResult result = parse_words(c.words, out, err);
        std::string shown = ::testing::PrintToString(c.words);
        ASSERT_TRUE(result.args) << shown << err.str();
        EXPECT_EQ(options_as_arguments(result.args->options), c.arguments) << shown;
    }
    // Patterns are checked during parsing. The first -I is valid, so the message has to name the
    // second one; offset 4 is the end of its four characters "(?<x".
    std::ostringstream bad_out, bad_err;
    ParseResult bad = parse_words({"-I", "ok", "-I", "(?<x", "a", "b"}, bad_out, bad_err);
    EXPECT_EQ(bad.exit_status, 2);
    EXPECT_EQ(bad_err.str(),
              "vantrel: -I '(?<x': syntax error in subpattern name (missing terminator?) at "
              "offset 4\nTry 'vantrel --help'.\n");
    std::ostringstream out, err;
    ParseResult result = parse_words({"-X", dir.file("missing.txt"), "a", "b"}, out, err);
    EXPECT_EQ(result.exit_status, 2);
    // Only the part with the file's name is matched; what follows it is left open.
    EXPECT_NE(err.str().find("cannot read the exclude file " + dir.file("missing.txt")),
              std::string::npos)
        << err.str();
}

// The encodings tried, named in order, each once; the default list is no option.
TEST(CommandLine, EncodingLists) {
    // The ending shared by the errors for unknown and for empty names, kept once so that a change
    // to the list of encodings touches one line here.
    const std::string known = " (known: utf-8, shift_jis, cp932, euc-jp, windows-1252, iso-8859-1)";
    // Names are trimmed, matched without regard to case and replaced by one spelling, and repeats
    // are dropped: " Latin1 , cp1252,latin-1" becomes "iso-8859-1,windows-1252". A second
    // --encoding adds to the first instead of replacing it, so euc-jp followed by Shift_JIS,euc-jp
    // gives "euc-jp,shift_jis".
    struct Case {
        std::vector<std::string> words;
        const char* arguments;  // options_as_arguments of what was parsed
        // A std::string, not a pointer as in the other tables, because rows build it by joining
        // text with `known`, and the row must own the result.
        std::string problem;    // a usage error's first line after "vantrel: "
    } cases[] = {
        {{"--encoding=windows-1252,utf-8", "a", "b"}, "--encoding=windows-1252,utf-8", ""},
        {{"--encoding", "ISO-8859-1", "a"}, "--encoding=iso-8859-1", ""},
        {{"--encoding= Latin1 , cp1252,latin-1", "-b", "a", "b"},
         "--ignore-space-change --encoding=iso-8859-1,windows-1252",
         ""},
        {{"--encoding=euc-jp", "--encoding=Shift_JIS,euc-jp", "-x", "*.o", "a", "b"},
         "--encoding=euc-jp,shift_jis --exclude=*.o",
         ""},
        {{"--encoding=utf-8,shift_jis,cp932,euc-jp", "a", "b"}, "", ""},
        {{"--encoding=latin9", "a", "b"}, "", "unknown encoding 'latin9' for --encoding" + known},
        {{"--encoding=utf-16-le", "a"}, "", "unknown encoding 'utf-16-le' for --encoding" + known},
        {{"--encoding=utf-8,,cp932", "a", "b"},
         "",
         "empty name in --encoding 'utf-8,,cp932'" + known},
        {{"--encoding", "", "a", "b"}, "", "empty name in --encoding ''" + known},
        {{"a", "b", "--encoding"}, "", "option --encoding needs a value"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        ParseResult result = parse_words(c.words, out, err);
        const std::string shown = ::testing::PrintToString(c.words);
        if (!c.problem.empty()) {
            EXPECT_FALSE(result.args) << shown;
            EXPECT_EQ(result.exit_status, 2) << shown;
            EXPECT_EQ(err.str(), "vantrel: " + c.problem + "\nTry 'vantrel --help'.\n") << shown;
            continue;
        }
        ASSERT_TRUE(result.args) << shown << err.str();
        EXPECT_EQ(options_as_arguments(result.args->options), c.arguments) << shown;
        // any() has to agree with the text form: the default list spelled out gives no arguments
        // and counts as no option set.
        EXPECT_EQ(result.args->options.any(), *c.arguments != '\0') << shown;
    }
}

// Parses `words` as the program would and expects `printed` on standard output, nothing else, and
// exit status 0.
void expect_printed_and_done(const std::vector<std::string>& words, const std::string& printed) {
    std::ostringstream out, err;
    ParseResult result = parse_words(words, out, err);
    std::string shown = ::testing::PrintToString(words);
    // Status 0 comes with empty args: the request was met by printing, and no mode is to run
    // afterwards.
    EXPECT_FALSE(result.args) << shown;
    EXPECT_EQ(result.exit_status, 0) << shown;
    EXPECT_EQ(out.str(), printed) << shown;
    EXPECT_EQ(err.str(), "") << shown;
}

// The text is checked once for its contents, then serves as the exact output expected from each
// request.
TEST(CommandLine, OneHelpTextForEveryMode) {
    std::string help = help_text();
    // No path is called required: none, one and two are all ways in, each
    // in one line.
    EXPECT_EQ(help.find("equired"), std::string::npos) << help;
    // The seven spaces after a line break align the later usage forms under the first, past
    // "Usage: ". The two spaces at the end close a form, so "vantrel  " matches only the one
    // without arguments.
    for (const char* text :
         {"Usage: vantrel [OPTIONS] LEFT RIGHT  ", "\n       vantrel [OPTIONS] PATH  ",
          "\n       vantrel  ", "\n       vantrel --verify REPORT [LEFT RIGHT]  ", "LEFT ",
          "RIGHT ", "-o,--output REPORT", "--carry OLD.xlsx", "--version",
          "-b,--ignore-space-change", "-w,--ignore-all-space", "-B,--ignore-blank-lines",
          "-I,--ignore-matching-lines RE", "-I '^# Generated '", "-I '\\$Id.*\\$'",
          "-i,--ignore-case", "--moves", "--encoding ENC[,ENC...]", "-x,--exclude PATTERN",
          "-X,--exclude-from FILE", "LEFT RIGHT: two text files or two folders",
          "PATH: waits 30 seconds",
          "No arguments:", "window"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text << "\n" << help;
    }
    // Help wins over other complaints: "-o r.xlsx" alone is refused for having no path, but with
    // --help added it prints the help.
    const std::vector<std::string> requests[] = {
        {"-h"}, {"--help"}, {"a", "-h"}, {"-o", "r.xlsx", "--help"}};
    for (const auto& words : requests) expect_printed_and_done(words, help);
}

TEST(CommandLine, VersionInEveryMode) {
    const std::string expected = "vantrel " + std::string(version) + "\n";
    // Zero, one and two paths stand before the option, and the output must not differ.
    const std::vector<std::string> requests[] = {
        {"--version"}, {"a", "--version"}, {"a", "b", "--version"}};
    for (const auto& words : requests) expect_printed_and_done(words, expected);
}

}  // namespace
}  // namespace vantrel
