// Two regular files compared chunk by chunk, their digests taken as they are
// read.
#include "compare/file_bytes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/sha256.h"

namespace vantrel {
namespace {

constexpr size_t kChunk = 128 * 1024;

}  // namespace

FileVerdict compare_file_bytes(const std::string& left, const FileSnapshot& left_seen,
                               const std::string& right, const FileSnapshot& right_seen,
                               FileDigests* digests) {
    if (left_seen.size != right_seen.size) return FileVerdict::kDiffer;
    // One file reached from both sides (links, or a folder compared with
    // itself) is equal to itself.
    if (left_seen.id == right_seen.id) {
        if (digests != nullptr) {
            const FileSnapshot& s = left_seen;
            if (std::optional<FileRead> read =
                    read_file_digest(left, {PathKind::kFile, s.id, 0, s.size, s.modified_ns})) {
                digests->keep_left(*read);
                digests->keep_right(*read);
            }
        }
        return FileVerdict::kEqual;
    }

    ListedFileReader a(left, left_seen);
    ListedFileReader b(right, right_seen);
    if (!a.is_open() || !b.is_open()) return FileVerdict::kNotComparable;
    // Whether each side is still as seen, as its open handle says: a file
    // written to while it was read may show bytes of two states at once, so
    // no verdict is drawn from it.
    auto changed_meanwhile = [&] {
        const bool left_changed = a.facts() != std::optional(left_seen);
        const bool right_changed = b.facts() != std::optional(right_seen);
        if (digests != nullptr) {
            digests->left_changed = left_changed;
            digests->right_changed = right_changed;
        }
        return left_changed || right_changed;
    };
    // Sized to the file and left uninitialised: most files are small, and
    // clearing a full chunk per pair would cost more than reading them.
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(left_seen.size, kChunk)) + 1;
    auto buffer = std::make_unique_for_overwrite<char[]>(2 * chunk);
    char* da = buffer.get();
    char* db = da + chunk;
    // The bytes are hashed once they are known equal on both sides, so one
    // hash gives both digests.
    std::optional<Sha256> hash;
    if (digests != nullptr) hash.emplace();
    for (uint64_t rest = left_seen.size; rest > 0;) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(rest, kChunk));
        // A short read means the file shrank since it was seen (its handle
        // says so); a failed one, that it could not be read.
        if (a.read(da, want) != static_cast<int64_t>(want) ||
            b.read(db, want) != static_cast<int64_t>(want)) {
            changed_meanwhile();
            return FileVerdict::kNotComparable;
        }
        if (std::memcmp(da, db, want) != 0) {
            if (changed_meanwhile()) return FileVerdict::kNotComparable;
            // When the buffers hold the files' ends, each side's digest
            // follows from them (a file that grew meanwhile gets none):
            // small files, most of a tree, are then read once.
            if (hash && rest == want && a.read(da + want, 1) == 0 && b.read(db + want, 1) == 0 &&
                !changed_meanwhile()) {
                Sha256 right_hash;
                right_hash.copy_from(*hash);
                hash->update(da, want);
                right_hash.update(db, want);
                digests->left = hash->finish_hex();
                digests->right = right_hash.finish_hex();
            }
            return FileVerdict::kDiffer;
        }
        if (hash) hash->update(da, want);
        rest -= want;
    }
    // Anything past the seen size means the file grew meanwhile.
    if (a.read(da, 1) != 0 || b.read(db, 1) != 0) {
        changed_meanwhile();
        return FileVerdict::kNotComparable;
    }
    if (changed_meanwhile()) return FileVerdict::kNotComparable;
    if (digests != nullptr) {
        digests->left = digests->right = hash->finish_hex();
    }
    return FileVerdict::kEqual;
}

}  // namespace vantrel
