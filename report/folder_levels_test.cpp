// Tests of the folder walk's levels read ahead: the walk's own order (depth
// first, entries in name order), each entry's kind, a pair of folders that
// links lead to again given once and not entered.
#include "report/folder_levels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "tests/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Read ahead on a worker, or on the walk's own thread: the same levels.
class FolderLevelsTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(FolderLevelsTest, ComeDepthFirstInNameOrderWithEachEntrysKind) {
    testing::TempDir dir;
    for (const char* side : {"L", "R"}) {
        std::string root = dir.file(side);
        fs::create_directories(root + "/c/d");
        fs::create_directories(root + "/b");
        dir.write(std::string(side) + "/a.txt", std::string("text ") + side + "\n");
        dir.write(std::string(side) + "/b/x.txt", "same\n");
        dir.write(std::string(side) + "/c/d/y.bin", std::string("\0\1", 2) + side);
    }
    dir.write("L/only_left.txt", "l\n");
    std::error_code no_links;
    fs::create_directory_symlink(".", dir.file("L/loop"), no_links);
    fs::create_directory_symlink(".", dir.file("R/loop"), no_links);

    FolderLevels levels(dir.file("L"), dir.file("R"), {}, {}, OneSided::kNamed, GetParam());
    struct Want {
        std::string left;
        std::vector<std::pair<std::string, EntryKind>> entries;
    };
    std::vector<Want> want = {
        {"L",
         {{"a.txt", EntryKind::kDifferingText},
          {"b", EntryKind::kFolder},
          {"c", EntryKind::kFolder},
          {"only_left.txt", EntryKind::kLeftOnly}}},
        {"L/b", {{"x.txt", EntryKind::kSame}}},
        {"L/c", {{"d", EntryKind::kFolder}}},
        {"L/c/d", {{"y.bin", EntryKind::kNotCompared}}},
    };
    if (!no_links) {
        want[0].entries.insert(want[0].entries.begin() + 3, {"loop", EntryKind::kFolder});
        want.push_back({"L/loop", {}});
    }
    for (const Want& w : want) {
        FolderLevel level = levels.next();
        ASSERT_TRUE(level.listing) << w.left;
        EXPECT_EQ(level.left, dir.file(w.left));
        EXPECT_EQ(level.revisited, w.left == "L/loop");
        std::vector<std::pair<std::string, EntryKind>> got;
        for (const LevelEntry& entry : level.entries) got.emplace_back(entry.name, entry.kind);
        EXPECT_EQ(got, w.entries) << w.left;
    }
    EXPECT_FALSE(levels.next().listing);  // no more levels
    levels.finish();
}

// With new files shown, a file with contents on one side only is an entry
// to compare with nothing, and a folder on one side only is walked alone;
// an empty file and a name on the ignore list stay as they were.
TEST_P(FolderLevelsTest, NewFilesAreShownAndNewFoldersWalked) {
    testing::TempDir dir;
    fs::create_directories(dir.file("L"));
    fs::create_directories(dir.file("R/new/deeper"));
    fs::create_directories(dir.file("R/new/CVS"));
    dir.write("L/gone.txt", "old\n");
    dir.write("L/empty.txt", "");
    dir.write("R/new/a.txt", "a\n");
    dir.write("R/new/deeper/b.txt", "b\n");

    FolderLevels levels(dir.file("L"), dir.file("R"), {}, {}, OneSided::kShown, GetParam());
    using Entry = std::tuple<std::string, EntryKind, MissingSide>;
    const std::pair<std::string, std::vector<Entry>> want[] = {
        {"L",
         {{"empty.txt", EntryKind::kLeftOnly, MissingSide::kNeither},
          {"gone.txt", EntryKind::kDifferingText, MissingSide::kRight},
          {"new", EntryKind::kFolder, MissingSide::kLeft}}},
        {"L/new",
         {{"a.txt", EntryKind::kDifferingText, MissingSide::kLeft},
          {"deeper", EntryKind::kFolder, MissingSide::kLeft}}},
        {"L/new/deeper", {{"b.txt", EntryKind::kDifferingText, MissingSide::kLeft}}},
    };
    for (const auto& [left, entries] : want) {
        FolderLevel level = levels.next();
        ASSERT_TRUE(level.listing) << left << ": " << level.error.text;
        EXPECT_EQ(level.left, dir.file(left));
        std::vector<Entry> got;
        for (const LevelEntry& entry : level.entries) {
            got.emplace_back(entry.name, entry.kind, entry.missing);
        }
        EXPECT_EQ(got, entries) << left;
        if (left == "L/new") {
            ASSERT_EQ(level.listing->ignored.size(), 1u);
            EXPECT_TRUE(level.listing->ignored[0].on_right);
        }
    }
    EXPECT_FALSE(levels.next().listing);
    levels.finish();
}

TEST_P(FolderLevelsTest, AFolderThatCannotBeListedSaysWhy) {
    testing::TempDir dir;
    fs::create_directories(dir.file("L"));
    FolderLevels levels(dir.file("L"), dir.file("missing"), {}, {}, OneSided::kNamed, GetParam());
    FolderLevel level = levels.next();
    EXPECT_FALSE(level.listing);
    EXPECT_EQ(level.error.path, dir.file("missing"));
    EXPECT_FALSE(level.error.text.empty());
}

INSTANTIATE_TEST_SUITE_P(Parallelism, FolderLevelsTest, ::testing::Values(1u, 2u));

}  // namespace
}  // namespace vantrel
