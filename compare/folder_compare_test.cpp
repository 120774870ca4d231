// Tests of the folder comparison: ignored and excluded names, name matching
// and kinds, file verdicts (by size, by bytes whatever the times, and for
// files that change after the listing), and folders that cannot be listed.
#include "compare/folder_compare.h"

#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "tests/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The value ends in 500 nanoseconds, so it is no whole second or microsecond, and an offset of 1
// changes just its last digit, to 501.
constexpr int64_t kBase = 1'600'000'000'000'000'500;  // nanoseconds

// ASSERT_TRUE leaves this helper only, which is why it returns void; on failure the calling test
// is marked failed but runs on.
void set_mtime(const std::string& path, int64_t ns) {
    ASSERT_TRUE(testing::set_modified_time(path, ns)) << path;
}

// Makes the parent folders first, so a test can name a nested path at once. The unnamed stream
// closes at the end of its statement, so the content is written out before the path is returned,
// and binary mode keeps the bytes as given.
std::string write(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

Names file_names(const FolderListing& listing) {
    Names names;
    for (const CommonFile& file : listing.common_files) names.push_back(file.name);
    return names;
}

TEST(FolderCompare, IgnoredNamesAreLeftOutOnBothSidesAndListedApart) {
    testing::TempDir dir;
    std::string left = dir.file("L"), right = dir.file("R");
    // Left gets a folder of each name and right a plain file, so a name has to be left out
    // whatever its kind on either side.
    for (std::string_view ignored : kIgnoredNames) {
        write(left + "/" + std::string(ignored) + "/inner.txt", "x");
        write(right + "/" + std::string(ignored), "a file here, a folder there");
    }
    // CVS goes into a folder found on the right only and RCS into one found on the left only;
    // neither shows in the outer listing, which stays one level deep. The second listing below
    // reads them.
    write(right + "/only_right/" + std::string(kIgnoredNames[1]), "x");
    write(left + "/only_left/" + std::string(kIgnoredNames[0]), "x");
    // Near misses are ordinary names.
    write(left + "/cvs", "x");
    write(left + "/.gitignore", "x");
    write(right + "/tags.txt", "x");
    write(right + "/__pycache__x", "x");

    std::optional<FolderListing> listing = list_folder_pair(left, right);
    ASSERT_TRUE(listing);
    // Expected in byte order: '.' sorts before the letters, and on the right '_' sorts before the
    // lower-case ones.
    EXPECT_EQ(listing->left_only, (Names{".gitignore", "cvs", "only_left"}));
    EXPECT_EQ(listing->right_only, (Names{"__pycache__x", "only_right", "tags.txt"}));
    EXPECT_TRUE(listing->common_files.empty());
    EXPECT_TRUE(listing->common_folders.empty());
    // Each ignored name once, with the sides it was found on.
    ASSERT_EQ(listing->ignored.size(), std::size(kIgnoredNames));
    for (const IgnoredName& entry : listing->ignored) {
        EXPECT_TRUE(entry.on_left && entry.on_right) << entry.name;
    }

    // The two folders have different names, yet are listed as a pair: only what they hold is
    // matched. Each ignored name is on one side here, so each entry must carry one flag, and RCS
    // from the left comes ahead of CVS from the right.
    std::optional<FolderListing> inner =
        list_folder_pair(left + "/only_left", right + "/only_right");
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->ignored.size(), 2u);
    EXPECT_EQ(inner->ignored[0].name, kIgnoredNames[0]);
    EXPECT_TRUE(inner->ignored[0].on_left && !inner->ignored[0].on_right);
    EXPECT_EQ(inner->ignored[1].name, kIgnoredNames[1]);
    EXPECT_TRUE(!inner->ignored[1].on_left && inner->ignored[1].on_right);
}

TEST(FolderCompare, NamesMatchExactlyAndKindsFollowLinks) {
    testing::TempDir dir;
    std::string left = dir.file("L"), right = dir.file("R");
    // These names differ in letter case alone and must come out as two one-sided names, which is
    // the exact-byte rule of POSIX.
    write(left + "/a.txt", "x");
    write(right + "/A.txt", "x");
    write(left + "/same.txt", "x");
    write(right + "/same.txt", "x");
    write(left + "/sub/f", "x");
    write(right + "/sub/f", "x");
    write(left + "/file_or_folder", "x");
    write(right + "/file_or_folder/f", "x");
    // The target has no partner on the right, so it is expected among the left-only names, while
    // the link to it pairs with a regular file as a file.
    write(left + "/target.txt", "x");
    fs::create_symlink("target.txt", left + "/linked");
    write(right + "/linked", "x");
    fs::create_symlink("sub", left + "/linked_dir");
    fs::create_directories(right + "/linked_dir");
    // Both sides hold the same link, but equal kinds are not enough: with nothing at its end the
    // kind is kMissing on both sides, and the name belongs with the mismatched ones.
    fs::create_symlink("nowhere", left + "/dangling");
    fs::create_symlink("nowhere", right + "/dangling");
    // Opening a FIFO to read normally waits for a writer, so its kind has to be found without such
    // an open or the test would hang.
    ASSERT_TRUE(testing::make_fifo(left + "/fifo"));
    write(right + "/fifo", "x");

    std::optional<FolderListing> listing = list_folder_pair(left, right);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->left, left);
    EXPECT_EQ(listing->right, right);
    EXPECT_EQ(listing->left_only, (Names{"a.txt", "target.txt"}));
    EXPECT_EQ(listing->right_only, (Names{"A.txt"}));
    EXPECT_EQ(file_names(*listing), (Names{"linked", "same.txt"}));
    EXPECT_EQ(listing->common_folders, (Names{"linked_dir", "sub"}));
    // Names on both sides that are neither two files nor two folders.
    ASSERT_EQ(listing->mismatched.size(), 3u);
    // Compared by position below, so the name order is part of the check: "fifo" comes before
    // "file_or_folder" because 'f' sorts before 'l' in the third place.
    const std::tuple<std::string, PathKind, PathKind> mismatched[] = {
        {"dangling", PathKind::kMissing, PathKind::kMissing},
        {"fifo", PathKind::kOther, PathKind::kFile},
        {"file_or_folder", PathKind::kFile, PathKind::kFolder}};
    for (size_t i = 0; i < std::size(mismatched); ++i) {
        const MismatchedName& m = listing->mismatched[i];
        EXPECT_EQ(std::tuple(m.name, m.left, m.right), mismatched[i]);
    }

    // Listed as the listing says the kinds: the same names in the same
    // places, links examined (and followed) as before, no file examined.
    std::optional<FolderListing> as_listed = list_as_listed(&left, &right);
    ASSERT_TRUE(as_listed);
    EXPECT_EQ(as_listed->left_only, listing->left_only);
    EXPECT_EQ(as_listed->right_only, listing->right_only);
    EXPECT_EQ(file_names(*as_listed), file_names(*listing));
    EXPECT_EQ(as_listed->common_folders, listing->common_folders);
    EXPECT_EQ(as_listed->mismatched.size(), listing->mismatched.size());
    ASSERT_EQ(as_listed->left_only_kinds.size(), 2u);
    EXPECT_EQ(as_listed->left_only_kinds[0].kind, PathKind::kFile);
    // a.txt holds one byte, so a size of 0 shows that its snapshot was not filled in.
    EXPECT_EQ(as_listed->left_only_kinds[0].seen.size, 0u);  // not examined
    std::optional<FolderListing> left_alone = list_as_listed(&left, nullptr);
    ASSERT_TRUE(left_alone);
    // The left folder holds nine names: a.txt and target.txt, plus the seven that had a partner on
    // the right (two files, two folders, three mismatched). Without a right side those seven
    // become one-sided too.
    EXPECT_EQ(left_alone->left_only.size(), 9u);
    EXPECT_TRUE(left_alone->right_only.empty() && left_alone->common_folders.empty());

    // Folder ids follow links too: the linked folder is the folder itself.
    std::optional<FolderListing> via_link = list_folder_pair(left + "/linked_dir", right + "/sub");
    std::optional<FolderListing> direct = list_folder_pair(left + "/sub", right + "/sub");
    ASSERT_TRUE(via_link && direct);
    EXPECT_EQ(via_link->left_id, direct->left_id);
    EXPECT_EQ(via_link->right_id, direct->right_id);
    // Both folders are called "sub", so the id must tell folders apart by what they are and not by
    // name.
    EXPECT_NE(direct->left_id, direct->right_id);
}

// After listing, a file may be left alone, removed, grown, or replaced by a folder.
enum class After { kNothing, kRemoveRight, kAppendLeft, kLeftBecomesFolder };

// The name is also the file's name in both folders, so it must be unique among the cases and must
// not be one that listings leave out.
struct VerdictCase {
    std::string name;
    std::string left, right;
    long right_mtime_offset_ns;  // 0: both sides have the same modification time
    After after;
    FileVerdict want;
};

// Runs in a fixed order: write all files, list once, change some, then compare. The snapshots in
// the listing thus describe the files as they were before the changes.
TEST(FolderCompare, FileVerdicts) {
    const std::string big(300 * 1024, 'q');  // more than two read chunks
    // Same size as `big`, with only the last byte changed, so a comparison that stopped before the
    // final chunk would wrongly find them equal.
    const std::string big_changed = big.substr(0, big.size() - 1) + 'r';
    const long second = 1'000'000'000;
    const VerdictCase cases[] = {
        // Equal sizes and times prove nothing: the bytes decide.
        {"same_time_different_bytes", "abc", "xyz", 0, After::kNothing, FileVerdict::kDiffer},
        {"same_time_same_bytes", "abc", "abc", 0, After::kNothing, FileVerdict::kEqual},
        {"same_bytes_new_time", "abc", "abc", second, After::kNothing, FileVerdict::kEqual},
        {"different_bytes", "abc", "abd", second, After::kNothing, FileVerdict::kDiffer},
        {"a_nanosecond_apart", "abc", "abd", 1, After::kNothing, FileVerdict::kDiffer},
        {"different_sizes", "abc", "abcd", 0, After::kNothing, FileVerdict::kDiffer},
        {"empty_files", "", "", second, After::kNothing, FileVerdict::kEqual},
        {"big_equal", big, big, second, After::kNothing, FileVerdict::kEqual},
        {"big_last_byte", big, big_changed, second, After::kNothing, FileVerdict::kDiffer},
        // Decided from the listing alone, so later changes go unseen.
        {"sizes_differ_then_gone", "abc", "abcd", second, After::kRemoveRight,
         FileVerdict::kDiffer},
        {"same_time_then_gone", "abc", "abc", 0, After::kRemoveRight, FileVerdict::kNotComparable},

        // Files that must be read but changed since the listing.
        {"vanished", "abc", "abc", second, After::kRemoveRight, FileVerdict::kNotComparable},
        {"grown", "abc", "abc", second, After::kAppendLeft, FileVerdict::kNotComparable},
        {"now_a_folder", "abc", "abc", second, After::kLeftBecomesFolder,
         FileVerdict::kNotComparable},
    };
    testing::TempDir dir;
    std::string left = dir.file("L"), right = dir.file("R");
    for (const VerdictCase& c : cases) {
        write(left + "/" + c.name, c.left);
        write(right + "/" + c.name, c.right);
        // Times are set after the content, since writing would move them again.
        set_mtime(left + "/" + c.name, kBase);
        set_mtime(right + "/" + c.name, kBase + c.right_mtime_offset_ns);
    }
    std::optional<FolderListing> listing = list_folder_pair(left, right);
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->common_files.size(), std::size(cases));
    // "sizes_differ_then_gone" loses its right file here but still wants kDiffer: the listed
    // sizes, 3 and 4, settle it without a read. Pairs of equal listed size have to be read, so
    // there a change yields kNotComparable.
    for (const VerdictCase& c : cases) {
        switch (c.after) {
            case After::kNothing:
                break;
            case After::kRemoveRight:
                fs::remove(right + "/" + c.name);
                break;
            case After::kAppendLeft:
                // The file grows from 3 bytes to 7, while its snapshot still says 3.
                std::ofstream(left + "/" + c.name, std::ios::app) << "more";
                break;
            case After::kLeftBecomesFolder:
                // The file has to go first, because a folder cannot be made where a file of that
                // name stands.
                fs::remove(left + "/" + c.name);
                fs::create_directory(left + "/" + c.name);
                break;
        }
    }
    for (const VerdictCase& c : cases) {
        // Looked up by name, because the listing is in name order and the cases are not.
        auto file = std::find_if(listing->common_files.begin(), listing->common_files.end(),
                                 [&](const CommonFile& f) { return f.name == c.name; });
        ASSERT_NE(file, listing->common_files.end()) << c.name;
        EXPECT_EQ(compare_listed_file(*listing, *file), c.want) << c.name;
    }
}

TEST(FolderCompare, ExcludedNamesAreLeftOutOfTheirFolderOnly) {
    testing::TempDir dir;
    std::string left = dir.file("L"), right = dir.file("R");
    for (const std::string& side : {left, right}) {
        write(side + "/report.xlsx", "x");
        write(side + "/.report.xlsx.tmp-1", "x");
        write(side + "/kept.txt", "x");
        // The path through "sub/.." below needs left/sub to exist.
        fs::create_directories(side + "/sub");
    }
    std::optional<ExcludedName> report = excluded_name_of(left + "/report.xlsx");
    // "sub/.." leads back to the left folder, so this entry takes effect only if the folder is
    // matched by its id and not by the text of its path.
    std::optional<ExcludedName> temp = excluded_name_of(left + "/sub/../.report.xlsx.tmp-1");
    ASSERT_TRUE(report && temp);
    EXPECT_EQ(report->name, "report.xlsx");
    // The folder was never made, so there is no id to take.
    EXPECT_FALSE(excluded_name_of(dir.file("missing/report.xlsx")));

    // The entry names the left folder alone. The right copy of report.xlsx stays listed and, with
    // its partner left out, turns into a right-only name.
    std::optional<FolderListing> listing = list_folder_pair(left, right, nullptr, {*report});
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->left_only, Names{});
    EXPECT_EQ(listing->right_only, Names{"report.xlsx"});
    EXPECT_EQ(file_names(*listing), (Names{".report.xlsx.tmp-1", "kept.txt"}));
    listing = list_folder_pair(left, right, nullptr, {*report, *temp});
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->right_only, (Names{".report.xlsx.tmp-1", "report.xlsx"}));
    EXPECT_EQ(file_names(*listing), Names{"kept.txt"});
}

TEST(FolderCompare, UnreadableFileIsNotComparable) {
    if (testing::is_superuser()) GTEST_SKIP() << "the superuser reads every file";
    testing::TempDir dir;
    std::string left = dir.file("L"), right = dir.file("R");
    // Equal content means equal sizes, so the sizes cannot settle the verdict and the left file
    // has to be opened.
    write(left + "/f", "abc");
    write(right + "/f", "abc");
    set_mtime(right + "/f", kBase);
    // Mode 0 forbids opening the file but not examining it, which needs rights on the folder only.
    // The listing therefore still sees a regular file, and the failure comes at the comparison.
    ASSERT_TRUE(testing::set_mode(left + "/f", 0));
    std::optional<FolderListing> listing = list_folder_pair(left, right);
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->common_files.size(), 1u);
    EXPECT_EQ(compare_listed_file(*listing, listing->common_files[0]), FileVerdict::kNotComparable);
}

TEST(FolderCompare, FolderThatCannotBeListed) {
    testing::TempDir dir;
    std::string good = dir.file("good");
    fs::create_directories(good);
    std::string file = write(dir.file("plain"), "x");
    std::string missing = dir.file("missing");
    struct Case {
        std::string left, right, failing;
        int err;
    };
    // The missing folder is tried on each side, to show that the error names the side that failed
    // and not simply the first path. The last case exists but is a plain file.
    const Case cases[] = {
        {missing, good, missing, ENOENT},
        {good, missing, missing, ENOENT},
        {good, file, file, ENOTDIR},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so no path or text from the case before can satisfy the checks.
        Error error;
        EXPECT_FALSE(list_folder_pair(c.left, c.right, &error)) << c.failing;
        EXPECT_EQ(error.path, c.failing);
        EXPECT_EQ(error.text, strerror(c.err));
    }
}

}  // namespace
}  // namespace vantrel
