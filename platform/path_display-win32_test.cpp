// Path pieces on Windows: both separators, drive prefixes, backslashes shown.
#include <gtest/gtest.h>

#include "platform/path_display.h"

namespace vantrel {
namespace {

// Checks the Windows path functions against tables of literal paths, so none of the files or
// drives need exist. Each folder row goes through folder_part and base_name together; joining has
// a table of its own, and display is checked directly.
struct FolderCase {
    const char* path;
    const char* folder;
    const char* base;
};

TEST(PathDisplayWin32, FolderPartAndBaseName) {
    // "C:/a.txt" keeps the separator of its root, "C:a.txt" splits after the drive for want of
    // one, and a trailing separator leaves the base name empty.
    const FolderCase cases[] = {
        {"C:\\work\\a.txt", "C:\\work", "a.txt"},
        {"a.txt", "", "a.txt"},
        {"sub/a.txt", "sub", "a.txt"},
        {"C:\\a.txt", "C:\\", "a.txt"},
        {"C:/a.txt", "C:/", "a.txt"},
        {"C:\\work\\dir", "C:\\work", "dir"},
        {"C:\\work\\dir\\", "C:\\work\\dir", ""},
        {"C:/w\\mixed/a.txt", "C:/w\\mixed", "a.txt"},
        {"C:a.txt", "C:", "a.txt"},
        {"dir\\\\a.txt", "dir", "a.txt"},
        {"\\a.txt", "\\", "a.txt"},
        {"Z:\\日本語\\ü.txt", "Z:\\日本語", "ü.txt"},
    };
    for (const FolderCase& c : cases) {
        EXPECT_EQ(folder_part(c.path), c.folder) << c.path;
        EXPECT_EQ(base_name(c.path), c.base) << c.path;
    }
}

TEST(PathDisplayWin32, JoinAndDisplay) {
    // "C:" gets no separator, since "C:\a.txt" would name a file in the drive's root instead of
    // its current folder.
    const struct {
        const char* folder;
        const char* name;
        const char* joined;
    } joins[] = {
        {"C:\\w", "a.txt", "C:\\w\\a.txt"},
        {"C:\\", "a.txt", "C:\\a.txt"},
        {"C:/w/", "a.txt", "C:/w/a.txt"},
        {"C:", "a.txt", "C:a.txt"},
        {"", "a.txt", "a.txt"},
        {"dir", "日本.txt", "dir\\日本.txt"},
    };
    for (const auto& j : joins) EXPECT_EQ(join_path(j.folder, j.name), j.joined) << j.folder;
    EXPECT_EQ(display_full_path("C:/w/a.txt"), "C:\\w\\a.txt");
    EXPECT_EQ(display_full_path("sub/dir\\x"), "sub\\dir\\x");
}

}  // namespace
}  // namespace vantrel
