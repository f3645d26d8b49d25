#pragma once
// The system's cryptography, as the password hashes need it: OpenSSL's
// libcrypto, or Windows' CNG (bcrypt.dll). Both give the same bytes.

#include <cstddef>
#include <span>
#include <string_view>

namespace plandesk::stand_in {

// PBKDF2 with HMAC-SHA256 of `password` and `salt` into all of `key`; false
// when the library failed (then `key` is all zero).
bool derive_pbkdf2_sha256(std::string_view password, std::string_view salt, unsigned iterations,
                          std::span<unsigned char> key);

// Fills `bytes` from the system's random source; false when it failed.
bool system_random_bytes(std::span<unsigned char> bytes);

}  // namespace plandesk::stand_in
