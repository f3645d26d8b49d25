#include "text/secret.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/freed_memory.h"
#include "text/gbk.h"

namespace plandesk {
namespace {

using testing::FreedMemoryWatch;

constexpr std::string_view marker = "Qz8mW3xK";

// Passwords go through the conversions (the saved login, the login request),
// so what they build and throw away is wiped, also when a result outgrows
// the room first guessed for it ("€", one GBK byte, is three in UTF-8). A
// string freed as it is shows that the watch sees what it should.
TEST(Secret, ConversionsLeaveNoCopyInFreedMemory) {
  // Converted in more than one piece, the marker in the first.
  std::string long_password = "密码Qz8mW3xK-in-gbk";
  for (int i = 0; i < 3000; ++i) long_password += "€";
  const std::string gbk_password = utf8_to_gbk(long_password);
  const std::string utf8_password = "密码Qz8mW3xK-in-utf8";
  struct Case {
    const char* what;
    std::function<void()> run;
    bool copies_left;
  } cases[] = {
      {"a string freed as it is", [&] { std::string copy = utf8_password; }, true},
      {"a wiped string",
       [&] {
         std::string copy = utf8_password;
         wipe(copy);
       },
       false},
      {"GBK to UTF-8, outgrowing its first room",
       [&] {
         std::string utf8 = gbk_to_utf8(gbk_password);
         EXPECT_TRUE(utf8 == long_password);
         wipe(utf8);
       },
       false},
      {"UTF-8 to GBK",
       [&] {
         std::string gbk = utf8_to_gbk(utf8_password);
         wipe(gbk);
       },
       false},
      {"fits_gbk", [&] { EXPECT_TRUE(fits_gbk(utf8_password)); }, false},
      {"gbk_length", [&] { EXPECT_EQ(gbk_length(utf8_password), utf8_password.size() - 2); }, false},
      {"appending, growing many times",
       [&] {
         std::string grown;
         for (int i = 0; i < 100; ++i) append_wiping(grown, utf8_password);
         EXPECT_EQ(grown.size(), 100 * utf8_password.size());
         wipe(grown);
       },
       false},
  };
  for (const auto& c : cases) {
    FreedMemoryWatch watch(marker);
    c.run();
    EXPECT_EQ(watch.blocks_with_marker() > 0, c.copies_left) << c.what;
  }
}

}  // namespace
}  // namespace plandesk
