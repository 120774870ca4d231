// Tests of default report paths: the folder-part rule and claiming a free name.
#include "report/report_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/path_display.h"
#include "tests/temp_dir.h"

namespace vantrel {
namespace {

TEST(ReportPath, FolderPartRule) {
    // The time is parsed as local time and formatted as local time again, so the expected digits
    // hold in any time zone.
    TimePoint when = *parse_local_time("2024-12-01 09:30:00", "%Y-%m-%d %H:%M:%S");
    // A trailing separator decides the folder: "/work/dir" is taken as a name inside /work, while
    // "/work/dir/" is itself the folder. A doubled separator before the name leaves no trace in
    // the result.
    const std::pair<const char*, const char*> cases[] = {
        {"/work/a.txt", "/work/241201093000_vantrel_result.xlsx"},
        {"a.txt", "./241201093000_vantrel_result.xlsx"},
        {"sub/a.txt", "sub/241201093000_vantrel_result.xlsx"},
        {"/a.txt", "/241201093000_vantrel_result.xlsx"},
        {"/work/dir", "/work/241201093000_vantrel_result.xlsx"},
        {"/work/dir/", "/work/dir/241201093000_vantrel_result.xlsx"},
        {"/work//dir", "/work/241201093000_vantrel_result.xlsx"},
    };
    for (auto [path, expected] : cases)
        EXPECT_EQ(default_report_path(path, when), expected) << path;
}

TEST(ReportPath, PathPieces) {
    EXPECT_EQ(base_name("/w/a.txt"), "a.txt");
    // Nothing follows the last separator, so the name is empty rather than "dir".
    EXPECT_EQ(base_name("/w/dir/"), "");
    EXPECT_EQ(base_name("a.txt"), "a.txt");
    EXPECT_EQ(folder_part("//"), "//");
    EXPECT_EQ(folder_part("a"), "");
}

TEST(ReportPath, ClaimNeverReusesAName) {
    testing::TempDir dir;
    std::string path = dir.file("241201093000_vantrel_result.xlsx");
    // The plain name is taken before the first claim, so numbering starts at "_2"; the empty file
    // of that claim then pushes the second one to "_3".
    dir.write("241201093000_vantrel_result.xlsx", "someone's report");
    ClaimedPath first = claim_report_path(path);
    ClaimedPath second = claim_report_path(path);
    EXPECT_TRUE(first.claimed);
    EXPECT_EQ(first.path, dir.file("241201093000_vantrel_result_2.xlsx"));
    EXPECT_EQ(second.path, dir.file("241201093000_vantrel_result_3.xlsx"));
    // Claiming creates files exclusively, so the existing report keeps its content.
    EXPECT_EQ(testing::read_all(path), "someone's report");

    release_report_path(first);  // an unfilled claim goes away again
    EXPECT_FALSE(std::filesystem::exists(first.path));

    // With its folder missing the file cannot be created, and the path comes back without a
    // number.
    ClaimedPath nowhere = claim_report_path(dir.file("missing/r.xlsx"));
    EXPECT_FALSE(nowhere.claimed);
    EXPECT_EQ(nowhere.path, dir.file("missing/r.xlsx"));
}

}  // namespace
}  // namespace vantrel
