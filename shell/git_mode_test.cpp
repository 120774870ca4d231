// Tests of how the paths after "--" are placed in a repository's tree.
#include "shell/git_mode.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(GitMode, PathsArePlacedInTheTreeOrRefused) {
    struct Case {
        std::vector<std::string> given;
        std::string folder;  // where relative ones start
        std::optional<std::vector<std::string>> placed;
    };
    const Case cases[] = {
        {{"/repo/src", "/repo/docs/a.txt"}, "/", {{"src", "docs/a.txt"}}},
        {{"/repo/src/", "/repo/./lib/../bin"}, "/", {{"src", "bin"}}},
        {{"/repo/src", "/repo"}, "/", {{}}},  // the whole tree: no limit
        {{"/repo/.."}, "/", std::nullopt},
        {{"/repository/src"}, "/", std::nullopt},
        {{"/other"}, "/", std::nullopt},
        // Relative to the folder git would be in: inside the tree or not.
        {{"a.txt", "../src", "*.md"}, "/repo/docs", {{"docs/a.txt", "src", "docs/*.md"}}},
        {{"*.md", "src/*"}, "/repo", {{"*.md", "src/*"}}},
        {{"repo/src"}, "/", {{"src"}}},
        {{".."}, "/repo/docs", {{}}},
        {{"src"}, "/elsewhere", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(tree_paths(c.given, c.folder, "/repo", &problem), c.placed)
            << testing::PrintToString(c.given) << " from " << c.folder;
        EXPECT_EQ(problem.empty(), c.placed.has_value());
    }
}

}  // namespace
}  // namespace vantrel
