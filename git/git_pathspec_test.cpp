// Tests of the paths after "--" matched as git matches them in a tree.
#include "git/git_pathspec.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Builds a pathspec from each row's patterns with make and compares matches with the expected
// answer, then checks has_wildcard by itself. Rows share no state; a pathspec that cannot be made
// ends the test, while a wrong answer is reported and the next row still runs.
TEST(GitPathspec, MatchesAsGitDoes) {
    struct Case {
        std::vector<std::string> patterns;
        const char* path;
        bool matches;
    };
    const Case cases[] = {
        {{"src"}, "src", true},
        {{"src"}, "src/deep/a.c", true},  // what lies below a path
        {{"src"}, "srcs/a.c", false},
        {{"src/a.c"}, "src/a.c", true},
        {{"*.md"}, "README.md", true},
        {{"*.md"}, "docs/deep/guide.md", true},  // "*" crosses "/"
        {{"*.md"}, "guide.mdx", false},
        {{"*.md"}, "GUIDE.MD", false},  // case and all
        {{"docs/*.md"}, "docs/deep/guide.md", true},
        {{"docs/*.md"}, "src/guide.md", false},
        {{"[ab].txt"}, "a.txt", true},
        {{"?.txt"}, "ab.txt", false},
        {{"src", "*.md"}, "docs/a.md", true},
        {{"src", "*.md"}, "docs/a.txt", false},
    };
    for (const Case& c : cases) {
        Error error;
        std::optional<GitPathspec> pathspec = GitPathspec::make(c.patterns, &error);
        ASSERT_TRUE(pathspec) << error.text;
        EXPECT_EQ(pathspec->matches(c.path), c.matches)
            << testing::PrintToString(c.patterns) << " " << c.path;
    }
    // The first element names std::pair because the list's type is deduced from it; the braces
    // after it are converted to that type.
    for (const auto& [pattern, wildcard] :
         {std::pair{"src/a.c", false}, {"*.md", true}, {"a?", true}, {"[ab].txt", true}}) {
        EXPECT_EQ(has_wildcard(pattern), wildcard) << pattern;
    }
}

}  // namespace
}  // namespace vantrel
