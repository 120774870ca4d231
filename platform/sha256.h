// SHA-256 digests computed piece by piece: the system's cryptography library
// behind one interface (libcrypto on Linux, CNG on Windows).
#ifndef VANTREL_PLATFORM_SHA256_H_
#define VANTREL_PLATFORM_SHA256_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

class Sha256 {
  public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // Adds the next `size` bytes of the message.
    void update(const void* data, size_t size);
    void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }

    // Takes `other`'s state: from here on this hash goes on from what
    // `other` has been given.
    void copy_from(const Sha256& other);

    // The digest of everything added since the start (or the last finish)
    // as 64 lower-case hexadecimal digits; the hash then starts anew.
    std::string finish_hex();

  private:
    struct State;
    State* state_;
};

// The digest of `bytes` as finish_hex() gives it.
std::string sha256_hex(std::string_view bytes);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_SHA256_H_
