// The SHA-256 wrapper against the standard's test vectors (FIPS 180-2), whole,
// in pieces and continued from a copied state.
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

// Checks the hashes against published digests however the input arrives. The first test hashes
// each message in one call, then in growing pieces, then whole again through the same object. The
// second splits one hash state into two and finishes each with different input.
struct Vector {
    std::string message;
    const char* digest;
};

TEST(Sha256Test, KnownVectors) {
    const Vector vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Vector& v : vectors) {
        EXPECT_EQ(sha256_hex(v.message), v.digest) << v.message.size() << " bytes";
        // The same message in uneven pieces, then the hash reused.
        Sha256 hash;
        // Pieces grow as 1, 4, 13, 40, so the 56-byte message goes in as 1, 4, 13 and 38 bytes,
        // the last cut short by substr(). The empty message makes no update() at all.
        for (size_t at = 0, piece = 1; at < v.message.size(); at += piece, piece = piece * 3 + 1) {
            hash.update(std::string_view(v.message).substr(at, piece));
        }
        EXPECT_EQ(hash.finish_hex(), v.digest);
        // Passes only if finish_hex() puts the hash back to its starting state.
        hash.update(v.message);
        EXPECT_EQ(hash.finish_hex(), v.digest);
    }
}

TEST(Sha256Test, ACopyGoesOnFromTheSameStateAlone) {
    const Vector vectors[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    Sha256 shared, copy;
    // copy_from() must discard this earlier input, or the second digest would differ.
    copy.update("something else first");
    shared.update("ab");
    copy.copy_from(shared);
    shared.update("c");
    copy.update("cdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
    EXPECT_EQ(shared.finish_hex(), vectors[0].digest);
    EXPECT_EQ(copy.finish_hex(), vectors[1].digest);
}

}  // namespace
}  // namespace vantrel
