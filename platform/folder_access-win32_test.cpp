// Folder access on Windows: names match with letter case ignored.
#include <gtest/gtest.h>

#include "platform/folder_access.h"

namespace vantrel {
namespace {

// Checks compare_names on a table of name pairs: case variants, including a non-ASCII letter, must
// be equal, and a name sorts before its own extension.
TEST(FolderAccessWin32, NamesCompareWithLetterCaseIgnored) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"Readme.TXT", "readme.txt", 0},
        {"A.txt", "a.txt", 0},
        {"Ä.txt", "ä.txt", 0},
        {"a.txt", "B.txt", -1},
        {"b", "A", 1},
        {"日本", "日本", 0},
        {"a", "a.txt", -1},
    };
    for (const auto& c : cases) {
        int order = compare_names(c.a, c.b);
        // Reduces the result to its sign, so 5 would count as 1.
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " / " << c.b;
    }
}

}  // namespace
}  // namespace vantrel
