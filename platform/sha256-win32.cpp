// SHA-256 through Windows' own cryptography (CNG, bcrypt.dll).
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <new>

#include "platform/sha256.h"

namespace vantrel {
namespace {

constexpr ULONG kDigestSize = 32;

// Opened once for the process: the provider is costly to open, cheap to share.
BCRYPT_ALG_HANDLE sha256_provider() {
    static BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE opened = nullptr;
        if (BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) {
            return static_cast<BCRYPT_ALG_HANDLE>(nullptr);
        }
        return opened;
    }();
    return provider;
}

BCRYPT_HASH_HANDLE new_hash() {
    BCRYPT_HASH_HANDLE hash = nullptr;
    // Without a working hash nothing the program records would be true.
    if (sha256_provider() == nullptr ||
        BCryptCreateHash(sha256_provider(), &hash, nullptr, 0, nullptr, 0, 0) != 0) {
        throw std::bad_alloc();
    }
    return hash;
}

}  // namespace

struct Sha256::State {
    BCRYPT_HASH_HANDLE hash;
};

Sha256::Sha256() : state_(new State{new_hash()}) {}

Sha256::~Sha256() {
    BCryptDestroyHash(state_->hash);
    delete state_;
}

void Sha256::update(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ULONG piece = size > 0x40000000 ? 0x40000000 : static_cast<ULONG>(size);
        if (BCryptHashData(state_->hash, const_cast<PUCHAR>(bytes), piece, 0) != 0) throw std::bad_alloc();
        bytes += piece;
        size -= piece;
    }
}

void Sha256::copy_from(const Sha256& other) {
    BCRYPT_HASH_HANDLE copy = nullptr;
    // The object's memory is the library's own (Windows 7 on).
    if (BCryptDuplicateHash(other.state_->hash, &copy, nullptr, 0, 0) != 0) throw std::bad_alloc();
    BCryptDestroyHash(state_->hash);
    state_->hash = copy;
}

std::string Sha256::finish_hex() {
    unsigned char digest[kDigestSize];
    if (BCryptFinishHash(state_->hash, digest, kDigestSize, 0) != 0) throw std::bad_alloc();
    BCryptDestroyHash(state_->hash);
    state_->hash = new_hash();
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::string sha256_hex(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.finish_hex();
}

}  // namespace vantrel
