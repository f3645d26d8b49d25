/*
 * Implements the key derivation with OpenSSL's libcrypto: PBKDF2 runs through PKCS5_PBKDF2_HMAC
 * with SHA-256, and random bytes come from RAND_bytes. Sizes and the iteration count are passed as
 * int.
 */
#include "plandesk-service/key_derivation.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>

namespace plandesk::stand_in {

bool derive_pbkdf2_sha256(std::string_view password, std::string_view salt, unsigned iterations,
                          std::span<unsigned char> key) {
  const bool derived = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                         reinterpret_cast<const unsigned char*>(salt.data()),
                                         static_cast<int>(salt.size()), static_cast<int>(iterations),
                                         EVP_sha256(), static_cast<int>(key.size()), key.data()) == 1;
  // Zeroing on failure means a failed call leaves no partly derived bytes in `key`.
  if (!derived) std::fill(key.begin(), key.end(), 0);
  return derived;
}

bool system_random_bytes(std::span<unsigned char> bytes) {
  return RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) == 1;
}

}  // namespace plandesk::stand_in
