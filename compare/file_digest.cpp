// A file read through one handle for its digest, and the facts that the same
// handle gives of it.
#include "compare/file_digest.h"

#include <algorithm>
#include <memory>

#include "platform/folder_access.h"

namespace vantrel {
namespace {

constexpr size_t kChunk = 128 * 1024;

}  // namespace

void FileDigests::keep_left(const FileRead& read) {
    left = read.sha256;
    if (!read.sha256.empty()) left_seen = read.facts;
    left_changed = read.changed;
}

void FileDigests::keep_right(const FileRead& read) {
    right = read.sha256;
    if (!read.sha256.empty()) right_seen = read.facts;
    right_changed = read.changed;
}

HashedFileReader::HashedFileReader(const std::string& path, const std::optional<FileSnapshot>& seen,
                                   Error* error)
    : reader_(path, seen, error) {
    if (!reader_.is_open()) return;
    opened_ = reader_.facts();
    if (!opened_ && error != nullptr) *error = {false, "cannot examine the open file", path};
}

int64_t HashedFileReader::read(char* data, size_t size, Error* error) {
    const int64_t n = reader_.read(data, size, error);
    if (n > 0) {
        hash_.update(data, static_cast<size_t>(n));
        total_ += static_cast<uint64_t>(n);
    }
    return n;
}

FileRead HashedFileReader::finish() {
    FileRead read;
    read.sha256 = hash_.finish_hex();
    read.facts = *opened_;
    read.facts.size = total_;
    // A write while the file was read shows in the handle's size or time
    // afterwards, or in a count of bytes that is not the size it had.
    const std::optional<FileSnapshot> now = reader_.facts();
    read.changed = !now || *now != *opened_ || total_ != opened_->size;
    return read;
}

std::optional<FileRead> read_file_digest(const std::string& path, const PathInfo& seen) {
    if (seen.kind != PathKind::kFile) return std::nullopt;
    HashedFileReader reader(path, FileSnapshot{seen.id, seen.size, seen.modified_ns});
    if (!reader.is_open()) return std::nullopt;
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(seen.size, kChunk)) + 1;
    auto buffer = std::make_unique_for_overwrite<char[]>(chunk);
    for (;;) {
        const int64_t n = reader.read(buffer.get(), chunk);
        if (n < 0) return std::nullopt;
        if (static_cast<size_t>(n) < chunk) break;
    }
    return reader.finish();
}

std::optional<std::string> read_whole_file(const std::string& path, FileRead* read, Error* error) {
    if (read != nullptr) *read = {};
    HashedFileReader reader(path, std::nullopt, error);
    if (!reader.is_open()) return std::nullopt;
    // Sized for the file as opened and one byte more, so that its end is seen
    // without growing; a file that grows meanwhile is read on to its end.
    constexpr size_t kLimit = static_cast<size_t>(-1) / 2;
    std::string data(static_cast<size_t>(std::min<uint64_t>(reader.opened().size, kLimit - 1)) + 1,
                     '\0');
    size_t done = 0;
    for (;;) {
        if (done == data.size()) data.resize(std::min(kLimit, data.size() * 2 + 4096));
        const int64_t n = reader.read(data.data() + done, data.size() - done, error);
        if (n < 0) return std::nullopt;
        done += static_cast<size_t>(n);
        if (done < data.size() || done == kLimit) break;
    }
    data.resize(done);
    FileRead whole = reader.finish();
    if (read != nullptr) *read = std::move(whole);
    return data;
}

}  // namespace vantrel
