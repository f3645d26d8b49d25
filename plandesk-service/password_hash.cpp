#include "plandesk-service/password_hash.h"

#include <array>
#include <random>

#include "plandesk-service/key_derivation.h"

namespace plandesk::stand_in {
namespace {

constexpr unsigned iterations = 4096;

std::string to_hex(const unsigned char* data, std::size_t size) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(digits[data[i] >> 4]);
    out.push_back(digits[data[i] & 0x0F]);
  }
  return out;
}

// Compares in a time that does not depend on where the texts differ.
bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

PasswordHash hash_password(std::string_view password, std::string_view salt) {
  std::array<unsigned char, 32> digest{};
  // A digest that could not be made stays empty, and matches nothing.
  if (!derive_pbkdf2_sha256(password, salt, iterations, digest)) return {std::string(salt), {}};
  return {std::string(salt), to_hex(digest.data(), digest.size())};
}

PasswordHash hash_password(std::string_view password) {
  std::array<unsigned char, 16> salt{};
  if (!system_random_bytes(salt)) {
    // No entropy from the system's library: a salt from the random device
    // still keeps equal passwords apart.
    std::random_device device;
    for (auto& byte : salt) byte = static_cast<unsigned char>(device());
  }
  return hash_password(password, to_hex(salt.data(), salt.size()));
}

bool password_matches(std::string_view password, const PasswordHash& stored) {
  const PasswordHash candidate = hash_password(password, stored.salt);
  return !candidate.digest.empty() && same_text(candidate.digest, stored.digest);
}

}  // namespace plandesk::stand_in
