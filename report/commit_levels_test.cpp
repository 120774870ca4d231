// Tests of the limit of a comparison of two trees to some paths in them.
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

}  // namespace
}  // namespace vantrel
