// Tests of save targets on POSIX: where a target's links lead, which folders
// a file lies below, and whose permissions a report keeps. Another user's
// links and files in a shared folder are tested end to end (they need a
// second user).
#include "platform/save_target.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/temp_dir.h"
#include "tests/test_support.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Builds real files, folders and links in a temporary folder and compares what the save-target
// functions answer about them. The two tests that walk folders start from its canonical path:
// examine_save_target follows links above the folder too, so a link there would make the expected
// paths differ.
TEST(SaveTarget, FollowsEveryLinkOnTheWayToAnAbsolutePath) {
    TempDir dir;
    const std::string d = fs::canonical(dir.path()).string();
    dir.write("report.xlsx", "earlier");
    fs::create_directories(d + "/sub/deeper");
    fs::create_symlink("report.xlsx", d + "/relative");
    // An absolute target sends the walk back to "/", then into "sub", out again by "..", and on
    // through "relative" to report.xlsx.
    fs::create_symlink(d + "/sub/../relative", d + "/absolute");
    fs::create_symlink("sub", d + "/to_sub");
    // Leads back to "sub" itself, so that ".." is met both inside a link's target and in a given
    // path.
    fs::create_symlink("deeper/..", d + "/sub/up");
    fs::create_symlink("nowhere.xlsx", d + "/dangling");
    fs::create_symlink("loop", d + "/loop");
    struct Case {
        std::string given;
        std::string leads_to;
    };
    // In the last three rows the walk gives up and the answer is that of resolve_links: "loop"
    // exceeds the 40 links allowed, "missing" is absent before the last name, and the slash after
    // report.xlsx makes the walk try to open a file as a folder.
    const Case cases[] = {
        {d + "/report.xlsx", d + "/report.xlsx"},
        {d + "//./new.xlsx", d + "/new.xlsx"},
        {d + "/relative", d + "/report.xlsx"},
        {d + "/absolute", d + "/report.xlsx"},
        {d + "/to_sub/new.xlsx", d + "/sub/new.xlsx"},
        {d + "/to_sub/up/deeper/../new.xlsx", d + "/sub/new.xlsx"},
        {d + "/dangling", d + "/nowhere.xlsx"},
        // What cannot be walked is left to the save, which then fails.
        {d + "/loop", d + "/loop"},
        {d + "/missing/new.xlsx", d + "/missing/new.xlsx"},
        {d + "/report.xlsx/", d + "/report.xlsx/"},
    };
    for (const Case& c : cases) {
        SaveTarget target = examine_save_target(c.given);
        EXPECT_EQ(target.standing, TargetStanding::kOpen) << c.given;
        EXPECT_EQ(target.path, c.leads_to) << c.given;
    }
}

TEST(SaveTarget, TellsWhichFoldersAFileLiesBelow) {
    TempDir dir;
    const std::string d = fs::canonical(dir.path()).string();
    fs::create_directories(d + "/A/sub");
    dir.write("A/sub/notes.txt", "notes");
    dir.write("A/top.txt", "top");
    dir.write("beside.txt", "beside");
    fs::create_directory(d + "/B");
    fs::create_symlink("A/sub", d + "/to_sub");
    const NodeId a = path_info(d + "/A").id, b = path_info(d + "/B").id;
    struct Case {
        std::string path;
        std::vector<NodeId> folders;
        bool below;
    };
    // For notes.txt the climb starts in "sub" and meets A one step up; beside.txt climbs to the
    // root without a match, and an empty list is answered before any folder is opened.
    const Case cases[] = {
        {d + "/A/top.txt", {a}, true},
        {d + "/A/sub/notes.txt", {b, a}, true},
        {examine_save_target(d + "/to_sub/notes.txt").path, {a}, true},
        {d + "/beside.txt", {a, b}, false},
        {d + "/A/top.txt", {b}, false},
        {d + "/A/top.txt", {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(lies_below(c.path, c.folders), c.below) << c.path;
}

TEST(SaveTarget, KeepsThePermissionsOfTheUsersOwnFileOnly) {
    TempDir dir;
    std::string own = dir.write("own.xlsx", "earlier");
    // Set outright, as the bits of a newly written file depend on the umask.
    ASSERT_TRUE(testing::set_mode(own, 0640));
    fs::create_symlink(own, dir.file("link"));
    EXPECT_EQ(permissions_to_keep(own), 0640u);
    // The link is the user's own and leads to own.xlsx, yet gives nothing, because lstat looks at
    // the link itself, which is no regular file.
    EXPECT_EQ(permissions_to_keep(dir.file("link")), std::nullopt);
    EXPECT_EQ(permissions_to_keep(dir.file("missing")), std::nullopt);
    Error error;
    EXPECT_TRUE(may_write_file(own, &error)) << error.text;
    EXPECT_FALSE(may_write_file(dir.file("missing"), &error));
    EXPECT_TRUE(error.not_found);
}

}  // namespace
}  // namespace vantrel
