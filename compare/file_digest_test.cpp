// Tests of a file read through one handle: the digest covers exactly the
// bytes read, the facts come from that handle, and a file written to while
// it is read says so.
#include "compare/file_digest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/sha256.h"
#include "tests/temp_dir.h"

namespace vantrel {
namespace {

constexpr int64_t kListedTime = 1'600'000'000'000'000'500;  // nanoseconds

void append(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// Reads the whole file through `reader` in small pieces, as a comparison
// does; the bytes read.
std::string read_to_end(HashedFileReader& reader) {
    std::string bytes;
    char piece[5];
    for (;;) {
        const int64_t n = reader.read(piece, sizeof piece);
        EXPECT_GE(n, 0);
        if (n <= 0) break;
        bytes.append(piece, static_cast<size_t>(n));
        if (n < static_cast<int64_t>(sizeof piece)) break;
    }
    return bytes;
}

struct WriteCase {
    const char* name;
    // Done to the file after it was opened and before it is read, and after
    // it was read to its end and before the read is finished.
    std::function<void(const std::string&)> before_read, after_read;
    std::string bytes_read;  // what the reader gets of "first line\n"
    bool changed;
};

TEST(HashedFileReader, FactsAndDigestAreThoseOfTheBytesRead) {
    const std::string text = "first line\n";
    auto nothing = [](const std::string&) {};
    auto grow = [](const std::string& path) { append(path, "appended\n"); };
    auto touch = [](const std::string& path) {
        ASSERT_TRUE(testing::set_modified_time(path, kListedTime + 1'000'000'000));
    };
    auto rewrite_in_place = [&](const std::string& path) {
        std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << "FIRST";
        touch(path);
    };
    const WriteCase cases[] = {
        {"left alone", nothing, nothing, text, false},
        // The bytes appended are read and covered by the digest and the size,
        // which are then not the size the file had when opened.
        {"appended before the read", grow, nothing, text + "appended\n", true},
        // Read as opened, but no longer the file it was.
        {"appended after the read", nothing, grow, text, true},
        {"rewritten in place, same size", nothing, rewrite_in_place, text, true},
        {"only its time changed", nothing, touch, text, true},
    };
    testing::TempDir dir;
    for (const WriteCase& c : cases) {
        const std::string path = dir.write(c.name, text);
        ASSERT_TRUE(testing::set_modified_time(path, kListedTime));
        const PathInfo listed = path_info(path);
        HashedFileReader reader(path);
        ASSERT_TRUE(reader.is_open()) << c.name;
        EXPECT_EQ(reader.opened().size, text.size()) << c.name;
        c.before_read(path);
        const std::string bytes = read_to_end(reader);
        c.after_read(path);
        const FileRead read = reader.finish();
        EXPECT_EQ(bytes, c.bytes_read) << c.name;
        EXPECT_EQ(read.sha256, sha256_hex(c.bytes_read)) << c.name;
        EXPECT_EQ(read.facts.size, c.bytes_read.size()) << c.name;
        EXPECT_EQ(read.facts.modified_ns, kListedTime) << c.name;  // as opened
        EXPECT_EQ(read.facts.id, listed.id) << c.name;
        EXPECT_EQ(read.changed, c.changed) << c.name;
    }
}

TEST(HashedFileReader, ReadWholeFileKeepsTheReadsFactsAndSaysWhyItFails) {
    testing::TempDir dir;
    const std::string path = dir.write("a.txt", "one\ntwo\n");
    FileRead read;
    std::optional<std::string> bytes = read_whole_file(path, &read);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "one\ntwo\n");
    EXPECT_EQ(read.sha256, sha256_hex("one\ntwo\n"));
    EXPECT_EQ(read.facts.size, 8u);
    EXPECT_EQ(read.facts.modified_ns, path_info(path).modified_ns);
    EXPECT_FALSE(read.changed);

    // An empty file is read whole too: its digest is that of no bytes.
    ASSERT_TRUE(read_whole_file(dir.write("empty", ""), &read));
    EXPECT_EQ(read.sha256, sha256_hex(""));
    EXPECT_EQ(read.facts.size, 0u);

    for (const std::string& refused : {dir.file("missing"), dir.path()}) {
        Error error;
        EXPECT_FALSE(read_whole_file(refused, &read, &error)) << refused;
        EXPECT_FALSE(error.text.empty()) << refused;
        EXPECT_TRUE(read.sha256.empty()) << refused;  // nothing kept of an earlier read
    }
}

TEST(HashedFileReader, DigestOfAFileStillAsSeen) {
    testing::TempDir dir;
    const std::string path = dir.write("a.txt", "abc");
    const PathInfo seen = path_info(path);
    std::optional<FileRead> read = read_file_digest(path, seen);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->sha256, sha256_hex("abc"));
    EXPECT_EQ(read->facts.size, 3u);
    EXPECT_FALSE(read->changed);

    // Written to since it was seen: not the file seen, so no digest of it.
    append(path, "d");
    EXPECT_FALSE(read_file_digest(path, seen));
    EXPECT_FALSE(read_file_digest(dir.path(), path_info(dir.path())));
}

}  // namespace
}  // namespace vantrel
