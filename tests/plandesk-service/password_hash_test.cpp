// The accounts file's password digests: PBKDF2-HMAC-SHA256, 4096 rounds, 32
// bytes, whichever system library computes them, so that an accounts file
// moves between systems and its passwords still match.

#include "plandesk-service/password_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace plandesk::stand_in::testing {
namespace {

struct KnownDigest {
  std::string password;
  std::string salt;
  std::string digest;
};

TEST(PasswordHash, GivesTheKnownDigests) {
  const KnownDigest known[] = {
      // The published PBKDF2-HMAC-SHA256 vector for these rounds and length.
      {"password", "salt", "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
      // An empty password (HMAC with an empty key).
      {"", "00ff", "8308faae44f2170c0354f0d99942c3b756951ed717705305857490d238014390"},
      // GBK bytes ("密码") and a salt as the service makes them.
      {"\xC3\xDC\xC2\xEB", "0123456789abcdef0123456789abcdef",
       "c54c33da6c31b9f71ebc86723df4f2d64ecf39579b7a1ee24e2b49817af4b650"},
  };
  for (const auto& [password, salt, digest] : known) {
    const PasswordHash hash = hash_password(password, salt);
    EXPECT_EQ(hash.salt, salt);
    EXPECT_EQ(hash.digest, digest) << "password \"" << password << "\"";
    EXPECT_TRUE(password_matches(password, {salt, digest}));
  }
}

TEST(PasswordHash, SaltsAreRandomAndOnlyTheRightPasswordMatches) {
  const PasswordHash first = hash_password("demo123");
  const PasswordHash second = hash_password("demo123");
  EXPECT_EQ(first.salt.size(), 32u);
  EXPECT_NE(first.salt, second.salt);
  EXPECT_NE(first.digest, second.digest);
  EXPECT_TRUE(password_matches("demo123", first));
  EXPECT_FALSE(password_matches("demo124", first));
  EXPECT_FALSE(password_matches("", first));
  // A damaged record matches nothing, not even an empty digest of its own.
  EXPECT_FALSE(password_matches("demo123", {first.salt, ""}));
  EXPECT_FALSE(password_matches("demo123", {first.salt, first.digest.substr(0, 63)}));
}

}  // namespace
}  // namespace plandesk::stand_in::testing
