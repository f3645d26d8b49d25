#include "plandesk-service/key_derivation.h"

#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <algorithm>

namespace plandesk::stand_in {

bool derive_pbkdf2_sha256(std::string_view password, std::string_view salt, unsigned iterations,
                          std::span<unsigned char> key) {
  // HMAC pads a short key with zero bytes, so one zero byte is the same key
  // as none; CNG refuses an empty one.
  static constexpr unsigned char zero_key[1] = {0};
  const auto* password_bytes = reinterpret_cast<const unsigned char*>(password.data());
  ULONG password_size = static_cast<ULONG>(password.size());
  if (password_size == 0) {
    password_bytes = zero_key;
    password_size = 1;
  }
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  bool derived = BCRYPT_SUCCESS(
      BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG));
  if (derived) {
    derived = BCRYPT_SUCCESS(BCryptDeriveKeyPBKDF2(
        algorithm, const_cast<PUCHAR>(password_bytes), password_size,
        reinterpret_cast<PUCHAR>(const_cast<char*>(salt.data())), static_cast<ULONG>(salt.size()), iterations,
        key.data(), static_cast<ULONG>(key.size()), 0));
    BCryptCloseAlgorithmProvider(algorithm, 0);
  }
  if (!derived) std::fill(key.begin(), key.end(), 0);
  return derived;
}

bool system_random_bytes(std::span<unsigned char> bytes) {
  return BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

}  // namespace plandesk::stand_in
