#include "settings/private_profile.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "settings/secret_profile_run.h"
#include "support/temp_dir.h"
#include "text/gbk.h"
#include "text/secret.h"

namespace plandesk {
namespace {

using testing::read_bytes;
using testing::TempDir;
using testing::write_bytes;
using namespace std::string_literals;

PrivateProfile profile_of(const std::string& utf8_text) {
  return PrivateProfile({}, utf8_to_gbk(utf8_text));
}

TEST(PrivateProfile, FindsKeysTheWayThePlatformDoes) {
  // "乚" ends in the byte 0x5D, which is "]" in ASCII.
  const auto profile = profile_of(
      "; comment=1\r\n"
      "[Main]\r\n"
      "  Name  =  value with inner blanks  \r\n"
      "quoted=\"  padded \"\r\n"
      "single='x'\r\n"
      "empty=\r\n"
      "[other]\n"
      "name=from other\n"
      "[乚段]\r\n"
      "键=中文值\r\n"
      "[main]\r\n"
      "late=second section of the same name\r\n"
      "[last]\r\n"
      "tail=no line break");
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  } cases[] = {
      {"Main", "Name", "value with inner blanks"},
      {"MAIN", "name", "value with inner blanks"},
      {"main", " name ", "value with inner blanks"},
      {"Main", "quoted", "  padded "},
      {"Main", "single", "x"},
      {"Main", "empty", ""},
      {"Main", "missing", std::nullopt},
      {"other", "name", "from other"},
      {"乚段", "键", "中文值"},
      {"main", "late", std::nullopt},
      {"last", "tail", "no line break"},
      {"", "comment", std::nullopt},
      {"nowhere", "name", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(profile.find(c.section, c.key), c.value) << c.section << "/" << c.key;
  EXPECT_EQ(profile.read("Main", "missing"), "");
}

TEST(PrivateProfile, WriteTouchesOnlyItsOwnKey) {
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  } cases[] = {
      {"replaces in place, other lines kept byte for byte",
       "; hand note\r\n[a]\nk=1\nunknown = x \r\n[b]\r\nk=2\r\n", "a", "k", "9",
       "; hand note\r\n[a]\nk=9\nunknown = x \r\n[b]\r\nk=2\r\n"},
      {"matches section and key case-insensitively", "[SSC]\r\nCycle = 3\r\n", "ssc", "cycle", "4",
       "[SSC]\r\ncycle=4\r\n"},
      {"adds after the section's last line, before blank lines", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a", "z",
       "3", "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
      {"adds to a last line without a line break", "[a]\r\nx=1", "a", "z", "3", "[a]\r\nx=1\r\nz=3\r\n"},
      {"adds a missing section at the end", "[a]\r\nx=1\r\n", "b", "y", "2", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
      {"adds a section after a last line without a break", "x", "b", "y", "2", "x\r\n[b]\r\ny=2\r\n"},
      {"creates an empty file's first section", "", "ssc", "k", "v", "[ssc]\r\nk=v\r\n"},
      {"writes only into the first section of a name", "[a]\r\n[b]\r\n[a]\r\nk=1\r\n", "a", "k", "2",
       "[a]\r\nk=2\r\n[b]\r\n[a]\r\nk=1\r\n"},
      {"quotes a value that would lose its blanks", "", "s", "k", " 3 ", "[s]\r\nk=\" 3 \"\r\n"},
  };
  for (const auto& c : cases) {
    PrivateProfile profile({}, c.before);
    EXPECT_TRUE(profile.write(c.section, c.key, c.value).ok) << c.name;
    EXPECT_EQ(profile.bytes(), c.after) << c.name;
  }
}

TEST(PrivateProfile, ValuesReadBackAsWritten) {
  for (const char* value : {"abc", "3", "", " 3 ", "\"q\"", "'", "a=b", "中文", "[x]", "; not a comment"}) {
    auto profile = profile_of("[s]\r\nk=old\r\n");
    ASSERT_TRUE(profile.write("s", "k", value).ok) << value;
    EXPECT_EQ(profile.find("s", "k"), value) << value;
  }
}

TEST(PrivateProfile, RefusesTextsThatWouldBreakTheFile) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"s", "k", "line\r\nnext=1"},
      {"s", "k", "a\nb"},
      {"s", "k=x", "v"},
      {"s", "", "v"},
      {"s]", "k", "v"},
      {"s\n", "k", "v"},
      // Such a line would read as a comment or a section, not as the key.
      {"s", ";k", "v"},
      {"s", " ;k", "v"},
      {"s", "[k]", "v"},
      // GBK cannot hold it: it would come back as "?" instead of as typed.
      {"s", "k", "3😀"},
  };
  for (const auto& c : cases) {
    auto profile = profile_of("[s]\r\nk=1\r\n");
    const auto status = profile.write(c.section, c.key, c.value);
    EXPECT_FALSE(status.ok) << c.key;
    EXPECT_FALSE(status.error.empty());
    EXPECT_EQ(profile.bytes(), "[s]\r\nk=1\r\n");
    EXPECT_EQ(profile.read("s", "k"), "1") << c.key;
  }
}

TEST(PrivateProfile, SavesAtomically) {
  TempDir dir;
  const auto file = dir / "p.ini";
  write_bytes(file, "[a]\r\nkeep=me\r\n");

  auto loaded = PrivateProfile::load(file);
  ASSERT_TRUE(loaded.profile) << loaded.error;
  ASSERT_TRUE(loaded.profile->write("a", "k", "v").ok);
  const auto saved = loaded.profile->save();
  ASSERT_TRUE(saved.ok) << saved.error;

  EXPECT_EQ(read_bytes(file), "[a]\r\nkeep=me\r\nk=v\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "no temporary file left";
}

TEST(PrivateProfile, ReportsFilesItCannotUse) {
  TempDir dir;
  const auto missing = PrivateProfile::load(dir / "none.ini");
  ASSERT_TRUE(missing.profile);
  EXPECT_TRUE(missing.profile->bytes().empty());

  std::filesystem::create_directory(dir / "folder.ini");
  const auto folder = PrivateProfile::load(dir / "folder.ini");
  EXPECT_FALSE(folder.profile);
  EXPECT_NE(folder.error.find("folder.ini"), std::string::npos);

  write_bytes(dir / "plain", "x");
  const auto status = PrivateProfile(dir / "plain" / "p.ini", "[a]\r\n").save();
  EXPECT_FALSE(status.ok);
  EXPECT_NE(status.error.find("p.ini"), std::string::npos);
}

// CR, LF and CRLF each end a line, as editors on every platform write them.
TEST(PrivateProfile, EveryKindOfLineEndEndsALine) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* section;
    const char* key;
    std::optional<std::string> value;
  } cases[] = {
      {"lone CR throughout", "[a]\rk=1\rj=2\r", "a", "j", "2"},
      {"lone CR after the section", "[a]\rk=1\n", "a", "k", "1"},
      {"CR as the last byte", "[a]\r\nk=真\r", "a", "k", "真"},
      {"CR then CRLF is two line ends", "[a]\r\r\nk=1\r\r\n", "a", "k", "1"},
      {"LF CR is two line ends", "[a]\n\rk=1\n\r", "a", "k", "1"},
      {"a key behind CR in another section", "[a]\r[b]\rk=2\r", "a", "k", std::nullopt},
  };
  for (const auto& c : cases) {
    const PrivateProfile profile({}, utf8_to_gbk(c.bytes));
    EXPECT_EQ(profile.find(c.section, c.key), c.value) << c.name;
  }
}

// A line added after another never merges with that line's own line end:
// "\r" followed by "\r\n" would read as "\r" left in the value.
TEST(PrivateProfile, AddedLinesKeepEveryLineEndAsItWas) {
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  } cases[] = {
      {"after a last line ended by CR", "[a]\r\nk=真\r", "a", "z", "3", "[a]\r\nk=真\rz=3\r\n"},
      {"replacing keeps the CR", "[a]\r\nk=真\r", "a", "k", "假", "[a]\r\nk=假\r"},
      {"a section after a last line ended by CR", "[a]\rk=1\r", "b", "y", "2", "[a]\rk=1\r[b]\r\ny=2\r\n"},
      {"after a last line ended by LF", "[a]\nk=1\n", "a", "z", "3", "[a]\nk=1\nz=3\r\n"},
      {"between lines ended by CR", "[a]\rk=1\r[b]\r", "a", "z", "3", "[a]\rk=1\rz=3\r\n[b]\r"},
      // Found by fuzzing: hex 005bc5e4d6c30a757077643d0d.
      {"the fuzzer's file", "\0[配置\nupwd=\r"s, "配置", "upwd", "x",
       "\0[配置\nupwd=\r[配置]\r\nupwd=x\r\n"s},
  };
  for (const auto& c : cases) {
    PrivateProfile profile({}, utf8_to_gbk(c.before));
    ASSERT_TRUE(profile.write(c.section, c.key, c.value).ok) << c.name;
    EXPECT_EQ(profile.bytes(), utf8_to_gbk(c.after)) << c.name;
    const PrivateProfile reread({}, profile.bytes());
    EXPECT_EQ(reread.find(c.section, c.key), c.value) << c.name;
    if (std::string_view(c.key) != "k") {
      EXPECT_EQ(reread.find("a", "k"), profile_of(c.before).find("a", "k"))
          << c.name << ": other keys unchanged";
    }
  }
}

TEST(PrivateProfile, KeysAddedInTurnLandInTheirOwnSections) {
  auto profile = profile_of("[a]\r\nx=1\r\n\r\n[b]\r\ny=1\r\n");
  for (const auto& [section, key, value] : {std::tuple{"c", "k1", "1"},
                                            {"a", "k2", "2"},
                                            {"d", "k3", "3"},
                                            {"c", "k4", "4"},
                                            {"a", "k2", "5"},
                                            {"c", "k1", "6"}})
    ASSERT_TRUE(profile.write(section, key, value).ok) << key;
  EXPECT_EQ(gbk_to_utf8(profile.bytes()),
            "[a]\r\nx=1\r\nk2=5\r\n\r\n[b]\r\ny=1\r\n[c]\r\nk1=6\r\nk4=4\r\n[d]\r\nk3=3\r\n");
  EXPECT_EQ(profile.find("c", "k4"), "4");
  EXPECT_EQ(profile.find("A", "K2"), "5");
}

// "A" and "a" as the second byte of a double-byte character are different
// characters, not the same one in another case.
TEST(PrivateProfile, CaseFoldingLeavesDoubleByteCharactersAlone) {
  const PrivateProfile profile({}, "[s]\r\n\x81\x41=upper\r\n\x81\x61=lower\r\n");
  EXPECT_EQ(profile.find("s", gbk_to_utf8("\x81\x41")), "upper");
  EXPECT_EQ(profile.find("s", gbk_to_utf8("\x81\x61")), "lower");
}

// 81 5D is one character whose second byte is "]": it does not end the
// section name.
TEST(PrivateProfile, SectionNameHoldsDoubleByteCharacterEndingInBracket) {
  const PrivateProfile profile({}, "[\x81\x5D]\r\nk=v\r\n");
  EXPECT_EQ(profile.find(gbk_to_utf8("\x81\x5D"), "k"), "v");
}

// Nothing the program writes comes near 1 MB: a bigger file is refused
// without being read, and is left as it is.
TEST(PrivateProfile, RefusesFilesAboveOneMegabyte) {
  struct Case {
    std::size_t size;
    bool read;
  } cases[] = {{1048576, true}, {1048577, false}, {2 * 1048576, false}};
  for (const auto& c : cases) {
    TempDir dir;
    const auto file = dir / "big.ini";
    std::string bytes = "[a]\r\nk=1\r\n";
    bytes.resize(c.size, '\n');
    write_bytes(file, bytes);

    auto loaded = PrivateProfile::load(file);
    ASSERT_EQ(loaded.profile.has_value(), c.read) << c.size;
    EXPECT_EQ(loaded.too_large, !c.read) << c.size;
    if (c.read) {
      EXPECT_EQ(loaded.profile->find("a", "k"), "1");
    } else {
      EXPECT_NE(loaded.error.find("big.ini"), std::string::npos) << loaded.error;
      EXPECT_NE(loaded.error.find("1 MB"), std::string::npos) << loaded.error;
    }
    EXPECT_EQ(read_bytes(file), bytes) << c.size;
  }
}

// A file just under the bound, mostly blank lines, is read and written in
// full: keys at its very end are found, and a write keeps every byte else.
TEST(PrivateProfile, ABigAllowedFileReadsAndWritesWhole) {
  const std::string blank(900 * 1024, '\n');
  const std::string before = "[a]\r\nfirst=1\r\n" + blank + "[b]\r\nlast=2\r\n";
  PrivateProfile profile({}, before);
  EXPECT_EQ(profile.find("a", "first"), "1");
  EXPECT_EQ(profile.find("b", "last"), "2");
  ASSERT_TRUE(profile.write("b", "last", "3").ok);
  ASSERT_TRUE(profile.write("a", "added", "4").ok);
  EXPECT_EQ(profile.bytes(), "[a]\r\nfirst=1\r\nadded=4\r\n" + blank + "[b]\r\nlast=3\r\n");
}

// The saved login's password must not outlive its profile in freed memory:
// reading the file (also one that grows while it is read), looking the
// password up, replacing it twice, adding a key and saving leave no copy
// behind. A plain profile, which leaves one, shows that the watch sees them.
TEST(PrivateProfile, ASecretFileLeavesNoCopyInFreedMemory) {
  struct Case {
    const char* what;
    Secrecy secrecy;
    bool copies_left;
  } cases[] = {
      {"plain", Secrecy::plain, true},
      {"secret", Secrecy::secret, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto file = dir / "hydwdsys.sht";
    write_bytes(file, secret_profile_bytes());
    const SecretProfileRun run = run_secret_profile(file, c.secrecy);
    EXPECT_TRUE(run.read_back) << c.what;
    ASSERT_TRUE(run.saved) << c.what;
    EXPECT_EQ(run.copies > 0, c.copies_left) << c.what;
    EXPECT_TRUE(run.new_values_read_back) << c.what;
  }
}

}  // namespace
}  // namespace plandesk
