// SHA-256 through OpenSSL's libcrypto (EVP), which picks the CPU's fastest
// implementation.
#include <openssl/evp.h>

#include <new>

#include "platform/sha256.h"

namespace vantrel {
namespace {

// Fetched once: each fetch looks the algorithm up in the library's providers.
const EVP_MD* sha256_method() {
    static EVP_MD* method = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return method;
}

std::string hex(const unsigned char* bytes, unsigned size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * size);
    for (unsigned i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

}  // namespace

struct Sha256::State {
    EVP_MD_CTX* context;
};

// The library fails these calls when it cannot have the memory it needs:
// a failure like any other, which ends the report that needed the hash.
[[noreturn]] void hash_failed() { throw std::bad_alloc(); }

Sha256::Sha256() : state_(new State{EVP_MD_CTX_new()}) {
    if (state_->context == nullptr || sha256_method() == nullptr ||
        EVP_DigestInit_ex(state_->context, sha256_method(), nullptr) != 1) {
        EVP_MD_CTX_free(state_->context);
        delete state_;
        hash_failed();
    }
}

Sha256::~Sha256() {
    EVP_MD_CTX_free(state_->context);
    delete state_;
}

void Sha256::update(const void* data, size_t size) {
    if (size > 0 && EVP_DigestUpdate(state_->context, data, size) != 1) hash_failed();
}

void Sha256::copy_from(const Sha256& other) {
    if (EVP_MD_CTX_copy_ex(state_->context, other.state_->context) != 1) hash_failed();
}

std::string Sha256::finish_hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (EVP_DigestFinal_ex(state_->context, digest, &size) != 1 ||
        EVP_DigestInit_ex(state_->context, sha256_method(), nullptr) != 1) {
        hash_failed();
    }
    return hex(digest, size);
}

std::string sha256_hex(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.finish_hex();
}

}  // namespace vantrel
