/*
 * Tests the saved-login file: reading it, saving it and changing its password. Each test gets a
 * fresh temporary folder from the fixture and works on the credentials file inside it. Tests set
 * up an earlier state with write_bytes and inspect the result with read_bytes. The file is
 * GBK-encoded INI text, so expected contents go through utf8_to_gbk or gbk_to_utf8 before
 * comparing. Every write call returns a result whose ok member is asserted, and a read that finds
 * nothing usable gives empty fields.
 */
#include "account/saved_credentials.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/freed_memory.h"
#include "support/temp_dir.h"
#include "text/gbk.h"
#include "text/secret.h"

namespace plandesk {
namespace {

using testing::read_bytes;
using testing::write_bytes;

class SavedCredentialsTest : public ::testing::Test {
 protected:
  // A new temporary folder for each test, so every test starts with no credentials file in it.
  testing::TempDir dir;
  // Declared after dir because members are initialised in declaration order and this path is built
  // from it.
  std::filesystem::path file = dir / credentials_file_name;
};

// A file that was never written reads as an empty user name and password, not as an error.
TEST_F(SavedCredentialsTest, MissingFileReadsEmpty) {
  const SavedCredentials saved = read_saved_credentials(file);
  EXPECT_EQ(saved.user_name, "");
  EXPECT_EQ(saved.password, "");
}

TEST_F(SavedCredentialsTest, SavesGbkIniAndReadsBack) {
  // The password holds an '=' and a space to check that both survive the round trip unchanged.
  ASSERT_TRUE(save_credentials(file, {"张三丰", "p=w d"}).ok);
  const std::string bytes = read_bytes(file);
  // The section header and the user line are searched for as GBK bytes, which shows the file is
  // written in GBK and not in UTF-8.
  EXPECT_NE(bytes.find(utf8_to_gbk("[配置]")), std::string::npos);
  EXPECT_NE(bytes.find(utf8_to_gbk("user=张三丰")), std::string::npos);

  const SavedCredentials saved = read_saved_credentials(file);
  EXPECT_EQ(saved.user_name, "张三丰");
  EXPECT_EQ(saved.password, "p=w d");
}

TEST_F(SavedCredentialsTest, SavingReplacesBothKeysAndKeepsOtherLines) {
  // A comment line and an unrelated key surround the two credentials keys, and every line ends in
  // CRLF.
  write_bytes(file, utf8_to_gbk("; kept\r\n[配置]\r\nuser=old\r\nupwd=oldpw\r\nother=1\r\n"));
  ASSERT_TRUE(save_credentials(file, {"demo", "demo123"}).ok);
  // Only the values of user and upwd change, while the comment, the section, the other key, the
  // line order and the CRLF endings stay as they were.
  EXPECT_EQ(gbk_to_utf8(read_bytes(file)), "; kept\r\n[配置]\r\nuser=demo\r\nupwd=demo123\r\nother=1\r\n");
}

TEST_F(SavedCredentialsTest, PasswordFollowsAChangeOnlyForTheSavedUser) {
  struct Case {
    const char* saved_user;
    const char* changed_user;
    const char* upwd_after;
  } cases[] = {
      {"demo", "demo", "newpass1"},
      {"other", "demo", "demo123"},
      {"Demo", "demo", "demo123"},  // user names are compared exactly
  };
  // Each case saves the file afresh before the change, so no case depends on the one before it.
  for (const auto& c : cases) {
    ASSERT_TRUE(save_credentials(file, {c.saved_user, "demo123"}).ok);
    const std::string before = read_bytes(file);
    ASSERT_TRUE(update_saved_password(file, c.changed_user, "newpass1").ok);
    EXPECT_EQ(read_saved_credentials(file).password, c.upwd_after) << c.saved_user;
    EXPECT_EQ(read_saved_credentials(file).user_name, c.saved_user);
    // When the change does not apply, the file must be untouched byte for byte, not merely hold
    // the same values.
    if (std::string(c.upwd_after) == "demo123") {
      EXPECT_EQ(read_bytes(file), before);
    }
  }
}

// With no saved login, a password change still reports success but must not create the file.
TEST_F(SavedCredentialsTest, ChangeWithoutSavedLoginCreatesNoFile) {
  ASSERT_TRUE(update_saved_password(file, "demo", "newpass1").ok);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SavedCredentialsTest, UnwritableFolderIsReported) {
  // The parent folder does not exist, so the write cannot succeed and ok must be false.
  const auto missing = dir / "no-such-folder" / credentials_file_name;
  EXPECT_FALSE(save_credentials(missing, {"demo", "demo123"}).ok);
}

// No saved login comes near 1 MB: a bigger file is not read, is reported,
// and no write replaces it.
TEST_F(SavedCredentialsTest, AnOversizedFileIsNeitherReadNorWritten) {
  std::string big = utf8_to_gbk("[配置]\r\nuser=demo\r\nupwd=demo123\r\n");
  // Padding with newlines to 2 MiB keeps a valid login at the start, so only the file's size can
  // make the read refuse it.
  big.resize(2 * 1024 * 1024, '\n');
  write_bytes(file, big);

  std::string unusable;
  const SavedCredentials saved = read_saved_credentials(file, &unusable);
  EXPECT_EQ(saved.user_name, "");
  EXPECT_EQ(saved.password, "");
  // The report written through the second argument must mention the file by name.
  EXPECT_NE(unusable.find("hydwdsys.sht"), std::string::npos) << unusable;
  EXPECT_FALSE(save_credentials(file, {"demo", "new"}).ok);
  EXPECT_FALSE(update_saved_password(file, "demo", "newpass1").ok);
  // Both refused writes left the oversized file exactly as it was.
  EXPECT_EQ(read_bytes(file), big);

  // A file that merely has a saved login gives no such report.
  ASSERT_TRUE(save_credentials(dir / "other.sht", {"demo", "demo123"}).ok);
  std::string none;
  EXPECT_EQ(read_saved_credentials(dir / "other.sht", &none).user_name, "demo");
  // A usable file leaves the report string empty.
  EXPECT_EQ(none, "");
}

// The saved login is read and written without leaving a copy of the
// password in freed memory; the password read is the caller's, who wipes it.
TEST_F(SavedCredentialsTest, LeavesNoPasswordInFreedMemory) {
  // Every password below contains this marker, and the watch searches freed heap blocks for it.
  constexpr std::string_view marker = "Qz8mW3xK";
  // Longer than a string holds in itself, so every copy is on the heap.
  const SavedCredentials login{"张三丰", "密码Qz8mW3xK-saved"};
  struct Case {
    const char* what;
    std::function<bool()> run;
  } cases[] = {
      {"saving", [&] { return save_credentials(file, login).ok; }},
      {"reading",
       [&] {
         // The reading case wipes its own copy before it returns, because the read password
         // belongs to the caller and would otherwise be found in freed memory.
         SavedCredentials saved = read_saved_credentials(file);
         const bool same = saved.password == login.password;
         wipe(saved.password);
         return same;
       }},
      {"changing", [&] { return update_saved_password(file, "张三丰", "新密码Qz8mW3xK-changed").ok; }},
      {"leaving another user's alone",
       [&] { return update_saved_password(file, "demo", "Qz8mW3xK-other").ok; }},
      {"saving again", [&] { return save_credentials(file, login).ok; }},
  };
  for (const auto& c : cases) {
    bool done = false;
    int copies = 0;
    {
      // The watch covers this one call only and is destroyed at the closing brace, before the
      // results are checked.
      testing::FreedMemoryWatch watch(marker);
      done = c.run();
      copies = watch.blocks_with_marker();
    }
    EXPECT_TRUE(done) << c.what;
    EXPECT_EQ(copies, 0) << c.what;
  }
  // After the change and the second save, the file holds the login's password again, so the last
  // save replaced the changed one.
  EXPECT_EQ(read_saved_credentials(file).password, login.password);
}

}  // namespace
}  // namespace plandesk
