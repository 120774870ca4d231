// Tests of the limit of a comparison of two trees to some paths in them,
// plain or with wildcards.
#include "report/commit_levels.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(CommitLevels, PathsKeepThemselvesWhatLiesBelowAndTheFoldersOnTheWay) {
    const std::vector<std::string> paths = {"src/app", "README"};
    const std::pair<const char*, bool> cases[] = {
        {"src", true},             // on the way to src/app
        {"src/app", true},         // itself
        {"src/app/main.c", true},  // below
        {"src/application", false},
        {"src/lib", false},
        {"README", true},
        {"README.md", false},
        {"READ", false},
        {"docs", false},
    };
    for (const auto& [tree_path, kept] : cases) {
        EXPECT_EQ(within_paths(tree_path, paths), kept) << tree_path;
        EXPECT_TRUE(within_paths(tree_path, {})) << tree_path;
    }
}

TEST(CommitLevels, WithWildcardsEveryFolderIsWalkedAndOnlyMatchingFilesKept) {
    Error error;
    std::optional<GitPathspec> limit = GitPathspec::make({"*.md", "src/app"}, &error);
    ASSERT_TRUE(limit) << error.text;
    struct Case {
        const char* tree_path;
        bool folder, kept;
    } cases[] = {
        {"docs", true, true},  // something below it may match
        {"lib/deep", true, true},
        {"docs/guide.md", false, true},
        {"README.md", false, true},
        {"docs/guide.txt", false, false},
        {"src/app/main.c", false, true},  // below a plain path
        {"src/lib/main.c", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(within_limit(c.tree_path, c.folder, *limit), c.kept) << c.tree_path;
    }
    // Plain paths only: as within_paths() keeps them.
    std::optional<GitPathspec> plain = GitPathspec::make({"src/app"}, &error);
    ASSERT_TRUE(plain) << error.text;
    EXPECT_TRUE(within_limit("src", true, *plain));
    EXPECT_FALSE(within_limit("docs", true, *plain));
}

}  // namespace
}  // namespace vantrel
