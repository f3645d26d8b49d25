/*
 * Checks the plan-settings file mcmpz.ini through load_settings and save_settings over a temporary
 * data folder. It covers which kind and keys each plan type maps to, and the default file a first
 * start writes. It covers how values, hand edits, unknown keys and every kind of line end survive
 * a save. It also covers how unreadable, oversized or foreign files are reported and left as they
 * are. Files are compared as raw GBK bytes, with the expected text written in UTF-8 and converted
 * through gbk_to_utf8 and utf8_to_gbk.
 */
#include "settings/plan_settings.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "text/gbk.h"

namespace plandesk {
namespace {

using testing::read_bytes;
using testing::TempDir;
using testing::write_bytes;

// The settings file's path in a data folder: load_settings and save_settings take the folder, and
// the tests read or plant the file here.
std::filesystem::path ini(const TempDir& dir) {
  return dir / "mcmpz.ini";
}

// Which settings drive each plan type, and the keys the file names them by.
TEST(PlanSettings, EachPlanTypeIsDrivenByItsSectionsKind) {
  using K = SettingsKind;
  // has_count is false only for the size kind, which has a switch and a cycle but no 注数 line in
  // the default file below.
  struct Case {
    PlanType type;
    SettingsKind kind;
    const char* switch_key;
    bool has_count;
  };
  const Case cases[] = {
      {PlanType::cqssc_single, K::ssc_single, "后一定位开关", true},
      {PlanType::jxssc_big_small, K::ssc_size, "后一大小开关", false},
      {PlanType::hsssc_two_digit, K::ssc_two, "后二开关", true},
      {PlanType::cqssc_three_digit, K::ssc_three, "后三定位开关", true},
      {PlanType::hsssc_three_digit, K::ssc_three, "后三定位开关", true},
      {PlanType::pk10_first, K::pk10_first, "PK第一名开关", true},
      {PlanType::pk10_third, K::pk10_third, "PK第三名开关", true},
      {PlanType::x11x5_first, K::x11x5_first, "11x5万位开关", true},
      {PlanType::x11x5_second, K::x11x5_second, "11x5千位开关", true},
      {PlanType::x11x5_third, K::x11x5_third, "11x5百位开关", true},
  };
  for (const Case& c : cases) {
    // Both three-digit types map to ssc_three and so share the switch key 后三定位开关; the type code in
    // each message tells the rows apart.
    EXPECT_EQ(settings_kind(c.type), c.kind) << c.type.code();
    EXPECT_EQ(keys_of(c.kind).switch_key, c.switch_key) << c.type.code();
    EXPECT_EQ(kind_has_count(c.kind), c.has_count) << c.type.code();
  }
  // The three five-digit games share their four kinds.
  for (std::size_t slot = 0; slot < 4; ++slot)
    EXPECT_EQ(settings_kind(all_plan_types[slot]), settings_kind(all_plan_types[4 + slot]));
}

TEST(PlanSettings, FirstStartWritesTheDefaultFileByteForByte) {
  TempDir dir;
  const auto loaded = load_settings(dir.path());
  ASSERT_TRUE(loaded.error.empty()) << loaded.error;

  // 32 lines, each ended by CRLF, no blank line, no byte-order mark.
  const std::string expected =
      "[ssc]\r\n"
      "后一定位开关=真\r\n"
      "后一定位周期=3\r\n"
      "后一定位注数=5\r\n"
      "后一大小开关=真\r\n"
      "后一大小周期=3\r\n"
      "后二开关=真\r\n"
      "后二周期=3\r\n"
      "后二注数=50\r\n"
      "后三定位开关=真\r\n"
      "后三周期=3\r\n"
      "后三注数=500\r\n"
      "[pk10]\r\n"
      "PK第一名开关=真\r\n"
      "PK第一名周期=3\r\n"
      "PK第一名注数=5\r\n"
      "PK第二名开关=真\r\n"
      "PK第二名周期=3\r\n"
      "PK第二名注数=5\r\n"
      "PK第三名开关=真\r\n"
      "PK第三名周期=3\r\n"
      "PK第三名注数=5\r\n"
      "[11x5]\r\n"
      "11x5万位开关=真\r\n"
      "11x5万位周期=3\r\n"
      "11x5万位注数=6\r\n"
      "11x5千位开关=真\r\n"
      "11x5千位周期=3\r\n"
      "11x5千位注数=5\r\n"
      "11x5百位开关=真\r\n"
      "11x5百位周期=3\r\n"
      "11x5百位注数=6\r\n";
  const auto bytes = read_bytes(ini(dir));
  // Both directions are checked: decoding the file must give the text, and encoding the text must
  // give the exact bytes, so no byte-order mark or stray byte can pass.
  EXPECT_EQ(gbk_to_utf8(bytes), expected);
  EXPECT_EQ(bytes, utf8_to_gbk(expected));
  EXPECT_EQ(bytes.size(), 480u);

  const char* cycles = "3";
  // Indexed in table order, which is also the file's order: four ssc kinds, three race places,
  // three 11x5 places. ssc_size has no count, so its entry is empty.
  const char* counts[] = {"5", "", "50", "500", "5", "5", "5", "6", "5", "6"};
  for (std::size_t i = 0; i < plan_kind_count; ++i) {
    const auto& kind = loaded.settings.kinds[i];
    EXPECT_TRUE(kind.enabled) << i;
    EXPECT_EQ(kind.cycle, cycles) << i;
    EXPECT_EQ(kind.count, counts[i]) << i;
  }
}

// An existing file, even one naming a single key, is never topped up with defaults: the keys it
// lacks load as off or empty.
TEST(PlanSettings, AnExistingFileIsNeverReplaced) {
  TempDir dir;
  const std::string own = utf8_to_gbk("[ssc]\r\n后一定位周期=7\r\n");
  write_bytes(ini(dir), own);
  const auto loaded = load_settings(dir.path());
  EXPECT_EQ(read_bytes(ini(dir)), own);
  EXPECT_EQ(loaded.settings[SettingsKind::ssc_single].cycle, "7");
  EXPECT_FALSE(loaded.settings[SettingsKind::ssc_single].enabled) << "an absent switch stays unticked";
  EXPECT_EQ(loaded.settings[SettingsKind::ssc_single].count, "");
}

// Blanks around the value are trimmed, so " 真 " ticks the box, but no other text counts as on.
// Each case gets a fresh folder.
TEST(PlanSettings, OnlyTheExactOnTextTicksABox) {
  struct Case {
    const char* value;
    bool enabled;
  } cases[] = {{"真", true}, {" 真 ", true}, {"假", false},  {"true", false},
               {"1", false}, {"", false},    {"真的", false}};
  for (const auto& c : cases) {
    TempDir dir;
    write_bytes(ini(dir), utf8_to_gbk(std::string("[pk10]\r\nPK第二名开关=") + c.value + "\r\n"));
    EXPECT_EQ(load_settings(dir.path()).settings[SettingsKind::pk10_second].enabled, c.enabled) << c.value;
  }
}

TEST(PlanSettings, AFileWithoutTheRaceSectionLeavesItsKindsOffAndEmpty) {
  TempDir dir;
  auto text = gbk_to_utf8(default_settings_file());
  const auto begin = text.find("[pk10]");
  // The erase length is the distance from [pk10] to [11x5], so only the race section is cut and
  // the 11x5 section stays.
  text.erase(begin, text.find("[11x5]") - begin);
  write_bytes(ini(dir), utf8_to_gbk(text));

  const auto settings = load_settings(dir.path()).settings;
  for (const auto kind : {SettingsKind::pk10_first, SettingsKind::pk10_second, SettingsKind::pk10_third})
    EXPECT_EQ(settings[kind], KindSettings{}) << static_cast<int>(kind);
  EXPECT_TRUE(settings[SettingsKind::ssc_two].enabled);
  EXPECT_EQ(settings[SettingsKind::x11x5_second].count, "5");
}

// Values are kept as text and not checked: a non-numeric cycle, a padded count, an empty cycle and
// a Chinese count all come back exactly.
TEST(PlanSettings, SavedValuesComeBackVerbatim) {
  TempDir dir;
  auto settings = load_settings(dir.path()).settings;
  settings[SettingsKind::ssc_single].cycle = "abc";
  settings[SettingsKind::ssc_size].enabled = false;
  settings[SettingsKind::ssc_three].count = " 12 ";
  settings[SettingsKind::pk10_third].cycle = "";
  settings[SettingsKind::x11x5_first].count = "六";
  settings[SettingsKind::x11x5_third].enabled = false;
  const auto saved = save_settings(dir.path(), settings);
  ASSERT_TRUE(saved.ok) << saved.error;

  EXPECT_EQ(load_settings(dir.path()).settings, settings);
  const auto text = gbk_to_utf8(read_bytes(ini(dir)));
  EXPECT_NE(text.find("后一定位周期=abc\r\n"), std::string::npos);
  EXPECT_NE(text.find("后一大小开关=假\r\n"), std::string::npos);
}

// The upper-case [SSC] is still found by the table's ssc, and blanks around the equals sign do not
// hide the key.
TEST(PlanSettings, SaveKeepsHandEditsAndUnknownKeys) {
  TempDir dir;
  write_bytes(
      ini(dir),
      utf8_to_gbk("; my notes\r\n[SSC]\r\n后一定位周期 = 9\r\n自定义=保留\r\n\r\n[extra]\r\nx=1\r\n"));
  auto settings = load_settings(dir.path()).settings;
  EXPECT_EQ(settings[SettingsKind::ssc_single].cycle, "9");
  settings[SettingsKind::ssc_single].cycle = "4";
  ASSERT_TRUE(save_settings(dir.path(), settings).ok);

  // The cycle line is rewritten in place without its blanks, and the unknown key stays put. The
  // absent switch, loaded as off, is appended as 假.
  const auto text = gbk_to_utf8(read_bytes(ini(dir)));
  // Missing keys are added at the end of their section, in table order.
  EXPECT_EQ(text.substr(0, text.find("后一定位注数")),
            "; my notes\r\n[SSC]\r\n后一定位周期=4\r\n自定义=保留\r\n后一定位开关=假\r\n");
  // The blank line and the foreign section are kept, and the race section, absent before, is
  // appended at the very end.
  EXPECT_NE(text.find("\r\n\r\n[extra]\r\nx=1\r\n[pk10]\r\n"), std::string::npos);
  EXPECT_EQ(text.find("后一定位周期"), text.rfind("后一定位周期")) << "the key is replaced, not repeated";
  EXPECT_EQ(load_settings(dir.path()).settings, settings);
}

TEST(PlanSettings, FailuresAreReportedAndLoseNothing) {
  TempDir dir;
  // A data folder that is a plain file: nothing can be created in it.
  const auto not_a_folder = dir / "plain";
  write_bytes(not_a_folder, "x");
  // Loading reports an error yet returns the defaults for the tab to show; the save then fails
  // naming mcmpz.ini, and the plain file is untouched.
  const auto loaded = load_settings(not_a_folder);
  EXPECT_FALSE(loaded.error.empty());
  EXPECT_TRUE(loaded.settings[SettingsKind::ssc_single].enabled) << "the defaults are still shown";
  const auto saved = save_settings(not_a_folder, loaded.settings);
  EXPECT_FALSE(saved.ok);
  EXPECT_NE(saved.error.find("mcmpz.ini"), std::string::npos);
  EXPECT_EQ(read_bytes(not_a_folder), "x");

  // A settings file that cannot be read is not overwritten.
  std::filesystem::create_directory(ini(dir));
  EXPECT_FALSE(load_settings(dir.path()).error.empty());
  // With mcmpz.ini being a folder, a save is refused rather than replacing the folder.
  EXPECT_FALSE(save_settings(dir.path(), loaded.settings).ok);
  EXPECT_TRUE(std::filesystem::is_directory(ini(dir)));
}

// However the file's lines end, a save keeps every value it did not change:
// a switch that was on stays on.
TEST(PlanSettings, EveryLineEndSurvivesASave) {
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"last line ended by CR", "[ssc]\r\n后一定位开关=真\r"},
      {"last line ended by LF", "[ssc]\r\n后一定位开关=真\n"},
      {"last line ended by CRLF", "[ssc]\r\n后一定位开关=真\r\n"},
      {"last line without an end", "[ssc]\r\n后一定位开关=真"},
      {"CR only", "[ssc]\r后一定位开关=真\r后一定位周期=4\r"},
      {"LF only", "[ssc]\n后一定位开关=真\n后一定位周期=4\n"},
      {"mixed", "[ssc]\n后一定位周期=4\r后一定位开关=真\r\n"},
  };
  // Each case has the first switch on: a save must neither lose it nor write it again beside the
  // old line, whatever ended that line.
  for (const auto& c : cases) {
    TempDir dir;
    write_bytes(ini(dir), utf8_to_gbk(c.file));
    const auto loaded = load_settings(dir.path());
    ASSERT_TRUE(loaded.settings[SettingsKind::ssc_single].enabled) << c.name;
    ASSERT_TRUE(save_settings(dir.path(), loaded.settings).ok) << c.name;

    const auto reloaded = load_settings(dir.path()).settings;
    EXPECT_TRUE(reloaded[SettingsKind::ssc_single].enabled) << c.name;
    EXPECT_EQ(reloaded, loaded.settings) << c.name;
    const auto text = gbk_to_utf8(read_bytes(ini(dir)));
    EXPECT_EQ(text.find("后一定位开关"), text.rfind("后一定位开关")) << c.name << ": key written once";
    // Every other key is missing, so the save appends them with CRLF ends; the last is the 11x5
    // third count, empty because absent keys load empty.
    EXPECT_TRUE(text.ends_with("11x5百位注数=\r\n")) << c.name;
  }
}

TEST(PlanSettings, AFileTooLargeToBeSettingsIsNeitherReadNorChangedUntilSaved) {
  TempDir dir;
  std::string big = utf8_to_gbk("[ssc]\r\n后一定位开关=假\r\n");
  big.resize(2 * 1024 * 1024, '\n');
  write_bytes(ini(dir), big);

  const auto loaded = load_settings(dir.path());
  EXPECT_NE(loaded.error.find("mcmpz.ini"), std::string::npos) << loaded.error;
  EXPECT_NE(loaded.error.find("1 MB"), std::string::npos) << loaded.error;
  // Oversize is told through error; no_plan_settings stays for readable files without a plan key.
  EXPECT_FALSE(loaded.no_plan_settings);
  EXPECT_TRUE(loaded.settings[SettingsKind::ssc_single].enabled) << "the defaults apply, not the file's 假";
  EXPECT_EQ(loaded.settings[SettingsKind::ssc_three].count, "500");
  EXPECT_EQ(read_bytes(ini(dir)), big);

  // Saving is the user's own choice: the old bytes are kept beside the new file.
  auto settings = loaded.settings;
  settings[SettingsKind::pk10_first].cycle = "8";
  const auto saved = save_settings(dir.path(), settings);
  ASSERT_TRUE(saved.ok) << saved.error;
  // Only a save moves the old bytes aside and writes a fresh, small file holding the new settings.
  EXPECT_EQ(saved.set_aside, dir / "mcmpz.ini.too-large");
  EXPECT_EQ(read_bytes(dir / "mcmpz.ini.too-large"), big);
  EXPECT_LT(read_bytes(ini(dir)).size(), 1000u);
  EXPECT_EQ(load_settings(dir.path()).settings, settings);

  // A second oversized file does not replace the first one kept.
  write_bytes(ini(dir), big + "x");
  ASSERT_TRUE(save_settings(dir.path(), settings).ok);
  EXPECT_EQ(read_bytes(dir / "mcmpz.ini.too-large"), big);
  // With the first name taken, the next set-aside gets the -2 suffix, so both oversized files are
  // kept.
  EXPECT_EQ(read_bytes(dir / "mcmpz.ini.too-large-2"), big + "x");
}

// A readable file holds plan settings once any known key appears in its own section, even with an
// empty value. Keys under the wrong section, or foreign keys under [ssc], do not count, and the
// file is never rewritten.
TEST(PlanSettings, AFileWithoutAnyPlanSettingIsNoticedAndLeftAlone) {
  struct Case {
    const char* name;
    std::string gbk_file;
    bool no_plan_settings;
  } cases[] = {
      {"random bytes", std::string("\x8f\x00\xff\x13\x7f[\x81]=\r\n\x01", 12), true},
      {"another program's ini", "[window]\r\nwidth=800\r\n[ssc]\r\ncolour=red\r\n", true},
      {"empty", "", true},
      {"the keys in another section", utf8_to_gbk("[pk10]\r\n后一定位开关=真\r\n"), true},
      {"one key of 29", utf8_to_gbk("[11x5]\r\n11x5千位注数=5\r\n"), false},
      {"one key with an empty value", utf8_to_gbk("[ssc]\r\n后二周期=\r\n"), false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_bytes(ini(dir), c.gbk_file);
    const auto loaded = load_settings(dir.path());
    EXPECT_TRUE(loaded.error.empty()) << c.name << ": " << loaded.error;
    EXPECT_EQ(loaded.no_plan_settings, c.no_plan_settings) << c.name;
    EXPECT_EQ(read_bytes(ini(dir)), c.gbk_file) << c.name;
    if (c.no_plan_settings) {
      // Without any plan key, every kind is off and empty, not filled with the defaults a first
      // start writes.
      for (const auto& kind : loaded.settings.kinds) EXPECT_EQ(kind, KindSettings{}) << c.name;
    }
  }
}

}  // namespace
}  // namespace plandesk
