// Folder pairs listed on Windows: a common name is the left folder's form,
// Japanese names survive the wide API, and a missing folder is not found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "compare/folder_compare.h"
#include "platform/path_display.h"
#include "platform/wide_text-win32.h"
#include "tests/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Folder pairs holding Japanese and accented names are built in a temporary folder, then listed
// and compared, and the results are checked as UTF-8 strings. Paths stay UTF-8 until wide_path()
// widens them for std::filesystem and the streams, since Windows may read a narrow path in the
// active code page.
fs::path wide_path(const std::string& utf8) { return fs::path(widen(utf8)); }

void write(const std::string& path, const std::string& content) {
    std::ofstream(wide_path(path), std::ios::binary) << content;
}

TEST(FolderCompareWin32, CommonNamesTakeTheLeftForm) {
    testing::TempDir dir;
    const std::string left = join_path(dir.path(), "左"), right = join_path(dir.path(), "右");
    fs::create_directories(wide_path(join_path(left, "Sub")));
    fs::create_directories(wide_path(join_path(right, "SUB")));
    write(join_path(left, "Readme.TXT"), "same");
    write(join_path(right, "readme.txt"), "same");
    // These two differ only in the case of the extension, so they have to meet as one common name
    // despite the Japanese stem.
    write(join_path(left, "日本語.txt"), "left");
    write(join_path(right, "日本語.TXT"), "right");
    write(join_path(left, "ü-only.txt"), "");
    write(join_path(right, "right-only.txt"), "");

    Error error;
    std::optional<FolderListing> listing = list_folder_pair(left, right, &error);
    ASSERT_TRUE(listing) << error.text;
    ASSERT_EQ(listing->common_files.size(), 2u);
    EXPECT_EQ(listing->common_files[0].name, "Readme.TXT");
    EXPECT_EQ(listing->common_files[1].name, "日本語.txt");
    EXPECT_EQ(listing->common_folders, std::vector<std::string>{"Sub"});
    EXPECT_EQ(listing->left_only, std::vector<std::string>{"ü-only.txt"});
    EXPECT_EQ(listing->right_only, std::vector<std::string>{"right-only.txt"});
    EXPECT_EQ(compare_listed_file(*listing, listing->common_files[0]), FileVerdict::kEqual);
    // The contents "left" and "right" are 4 and 5 bytes long, so the sizes alone decide; the pair
    // above has equal sizes and needs its bytes read.
    EXPECT_EQ(compare_listed_file(*listing, listing->common_files[1]), FileVerdict::kDiffer);
}

TEST(FolderCompareWin32, AMissingFolderIsNotFound) {
    testing::TempDir dir;
    Error error;
    // The right folder exists, so the error can only come from the left side.
    EXPECT_FALSE(list_folder_pair(join_path(dir.path(), "無い"), dir.path(), &error));
    EXPECT_TRUE(error.not_found);
    EXPECT_EQ(error.path, join_path(dir.path(), "無い"));
}

}  // namespace
}  // namespace vantrel
