// Tests of the plain verdicts: files not compared as text are judged by their
// bytes (equal copies read "なし"), and a failed pair's note says why.
#include "report/plain_verdict.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sha256.h"
#include "tests/temp_dir.h"
#include "tests/test_support.h"

namespace vantrel {
namespace {

// The head of a PNG file: a NUL byte among the first bytes makes it no text.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

std::string png_of_size(size_t size, char last = 'x') {
    std::string bytes = kPng + std::string(size - kPng.size() - 1, '\0');
    return bytes + last;
}

struct Case {
    const char* name;
    std::optional<std::string> left, right;  // the bytes; nothing: no such file
    std::string_view text;
    std::string note;
};

TEST(PlainVerdict, FilesNotComparedAsTextAreJudgedByTheirBytes) {
    const Case cases[] = {
        {"png_copies", png_of_size(2000), png_of_size(2000), kNoDifference, ""},
        {"undecodable_copies", "\x85\x40\n", "\x85\x40\n", kNoDifference, ""},
        {"empty_copies", "", "", kNoDifference, ""},
        {"png_sizes_differ", png_of_size(2000), png_of_size(2001), kComparisonFailed,
         "テキストではないファイル：内容が異なります (L: 2,000 bytes, R: 2,001 bytes)"},
        {"png_last_byte_differs", png_of_size(2000, 'x'), png_of_size(2000, 'y'),
         kComparisonFailed,
         "テキストではないファイル：内容が異なります (L: 2,000 bytes, R: 2,000 bytes)"},
        {"text_against_png", "a\nb\n", png_of_size(1234567), kComparisonFailed,
         "テキストではないファイル：内容が異なります (L: 4 bytes, R: 1,234,567 bytes)"},
        {"undecodable_differ", "\x85\x40\n", "\x85\x41\n", kComparisonFailed,
         "テキストではないファイル：内容が異なります (L: 3 bytes, R: 3 bytes)"},
        {"left_missing", std::nullopt, kPng, kComparisonFailed, "存在しません"},
        {"both_missing", std::nullopt, std::nullopt, kComparisonFailed, "存在しません"},
    };
    for (const Case& c : cases) {
        testing::TempDir dir;
        const std::string left = c.left ? dir.write("l", *c.left) : dir.file("l");
        const std::string right = c.right ? dir.write("r", *c.right) : dir.file("r");
        FileDigests digests;
        const PlainVerdict verdict = judge_by_bytes(left, right, &digests);
        EXPECT_EQ(verdict.text, c.text) << c.name;
        EXPECT_EQ(verdict.note, c.note) << c.name;
        if (c.text == kNoDifference) {
            // Read whole for the verdict: the record needs no second read.
            EXPECT_EQ(digests.left, sha256_hex(*c.left)) << c.name;
            EXPECT_EQ(digests.right, digests.left) << c.name;
        }
    }
}

TEST(PlainVerdict, ASideThatCannotBeReadIsTheNoteWhateverTheSizes) {
    const std::optional<testing::UnreadableFile> unreadable = testing::unreadable_file();
    if (!unreadable) GTEST_SKIP() << "no file that the superuser cannot read";
    const std::string& kUnreadable = unreadable->path;
    const std::string& reason = unreadable->reason;
    testing::TempDir dir;
    const std::string png = dir.write("a.png", png_of_size(2000));
    FileDigests digests;
    const PlainVerdict verdict = judge_by_bytes(png, kUnreadable, &digests);
    EXPECT_EQ(verdict.text, kComparisonFailed);
    EXPECT_EQ(verdict.note, "読み取れません: R: " + reason);
    // The folder walk knows the sizes already; an unreadable side still wins.
    EXPECT_EQ(untext_note(kUnreadable, 0, png, 2000), "読み取れません: L: " + reason);
    EXPECT_EQ(untext_note(png, 2000, dir.write("b.png", kPng), kPng.size()),
              "テキストではないファイル：内容が異なります (L: 2,000 bytes, R: 16 bytes)");
    EXPECT_EQ(untext_note(dir.write("a.txt", "a\n"), 2, dir.write("b.txt", "b\n"), 2),
              std::nullopt);
    EXPECT_EQ(not_comparable_note(kUnreadable, kUnreadable, digests),
              "読み取れません: L: " + reason + ", R: " + reason);
    EXPECT_EQ(not_comparable_note(png, dir.file("gone"), digests), "存在しません");
    // Sides that the comparison saw change are said once, by the row's note
    // of the changed sides; a side replaced unseen is said here.
    FileDigests changed;
    changed.right_changed = true;
    EXPECT_EQ(not_comparable_note(png, png, changed), "");
    EXPECT_EQ(not_comparable_note(png, png, FileDigests{}),
              "読み取れません: a file changed while it was compared");
}

TEST(PlainVerdict, PathsOfOtherKindsSayWhy) {
    testing::TempDir dir;
    const std::string file = dir.write("f", "text\n");
    std::filesystem::create_directory(dir.file("d"));
    FileDigests digests;
    EXPECT_EQ(judge_by_bytes(file, dir.file("d"), &digests).note,
              "ファイルとフォルダは比較できません");
    const struct {
        PathKind left, right;
        std::string_view note;
    } kinds[] = {
        {PathKind::kMissing, PathKind::kFile, "存在しません"},
        {PathKind::kFolder, PathKind::kMissing, "存在しません"},
        {PathKind::kFile, PathKind::kFolder, "ファイルとフォルダは比較できません"},
        {PathKind::kOther, PathKind::kFile, "ファイルでもフォルダでもないものは比較できません"},
        {PathKind::kFolder, PathKind::kOther, "ファイルでもフォルダでもないものは比較できません"},
    };
    for (const auto& k : kinds) {
        EXPECT_EQ(kinds_note(k.left, k.right), k.note)
            << static_cast<int>(k.left) << ", " << static_cast<int>(k.right);
    }
}

}  // namespace
}  // namespace vantrel
