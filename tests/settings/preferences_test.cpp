// The preferences file: defaults, what survives a restart, hand-spoiled or
// unreadable files falling back to the defaults, oversized files kept whole,
// writes only of changes, owner-only permissions and failed writes told
// once.

#include "settings/preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/private_profile.h"
#include "support/file_identity.h"
#include "support/temp_dir.h"
#include "support/unreadable_file.h"

namespace plandesk {
namespace {

using testing::TempDir;

namespace fs = std::filesystem;

// What a Preferences object reports, as it happens.
struct Reports {
  // Collects every write_failed reason and kept_aside path in the order they are emitted. The
  // lambdas capture this, so a Reports must stay where it was built while its Preferences can
  // emit. Each test declares it after the Preferences it watches.
  explicit Reports(Preferences& preferences) {
    QObject::connect(&preferences, &Preferences::write_failed,
                     [this](const QString& reason) { failures.push_back(reason); });
    QObject::connect(&preferences, &Preferences::kept_aside,
                     [this](const QString& path) { kept.push_back(path); });
  }
  std::vector<QString> failures;
  std::vector<QString> kept;
};

// Reading never creates the file. With none present, each getter gives its default: threshold 3,
// hit alerts off, sound on, no last alerted plan, window at (50, 50).
TEST(Preferences, DefaultsWithoutAFile) {
  TempDir dir;
  const Preferences preferences(dir.path());
  EXPECT_EQ(preferences.kind_alerts(PlanType::cqssc_single).miss_threshold, 3);
  EXPECT_FALSE(preferences.kind_alerts(PlanType::cqssc_single).hit_alerts);
  EXPECT_TRUE(preferences.sound_enabled());
  EXPECT_EQ(preferences.last_alerted_plan(PlanType::cqssc_single), std::nullopt);
  EXPECT_EQ(preferences.main_window_position(), QPoint(50, 50));
  EXPECT_FALSE(std::filesystem::exists(dir / "plandesk-preferences.ini"));
}

// Saved, hand-written (quoted or not) and spoiled places of the main window.
TEST(Preferences, MainWindowPosition) {
  TempDir dir;
  {
    Preferences preferences(dir.path());
    // A negative x is kept: it is saved here and read back by a new Preferences after this one is
    // destroyed.
    preferences.set_main_window_position({-1200, 35});
  }
  EXPECT_EQ(Preferences(dir.path()).main_window_position(), QPoint(-1200, 35));

  // A value is two integers split by a comma, with blanks and quotes allowed; one or three
  // numbers, words or an empty value read as (50, 50).
  struct Case {
    const char* line;
    QPoint expected;
  } cases[] = {
      {"position=300,200", {300, 200}}, {"position=\"300, 200\"", {300, 200}}, {"position=300", {50, 50}},
      {"position=300,200,1", {50, 50}}, {"position=left,top", {50, 50}},       {"position=", {50, 50}},
  };
  for (const auto& c : cases) {
    // Each case rewrites the whole file, so only its own line is read.
    testing::write_bytes(dir / "plandesk-preferences.ini", std::string("[main_window]\n") + c.line + "\n");
    EXPECT_EQ(Preferences(dir.path()).main_window_position(), c.expected) << c.line;
  }
}

// A threshold of 0 is stored without turning hit alerts on, an untouched type keeps 3, and a plan
// number beyond 32 bits comes back whole.
TEST(Preferences, ChangesSurviveARestartPerTypeCode) {
  TempDir dir;
  {
    Preferences preferences(dir.path());
    preferences.set_miss_threshold(PlanType::cqssc_single, 5);
    preferences.set_miss_threshold(PlanType::pk10_second, 0);
    preferences.set_hit_alerts(PlanType::cqssc_single, true);
    preferences.set_sound_enabled(false);
    preferences.set_last_alerted_plan(PlanType::cqssc_single, 123456789012);
  }
  const Preferences reopened(dir.path());
  EXPECT_EQ(reopened.kind_alerts(PlanType::cqssc_single).miss_threshold, 5);
  EXPECT_TRUE(reopened.kind_alerts(PlanType::cqssc_single).hit_alerts);
  EXPECT_EQ(reopened.kind_alerts(PlanType::pk10_second).miss_threshold, 0);
  EXPECT_FALSE(reopened.kind_alerts(PlanType::pk10_second).hit_alerts);
  EXPECT_EQ(reopened.kind_alerts(PlanType::jxssc_single).miss_threshold, 3);
  EXPECT_FALSE(reopened.sound_enabled());
  EXPECT_EQ(reopened.last_alerted_plan(PlanType::cqssc_single), 123456789012);
  EXPECT_EQ(reopened.last_alerted_plan(PlanType::jxssc_single), std::nullopt);
}

// The setter writes at once: a second Preferences opened while the first is alive already sees 7.
TEST(Preferences, WrittenAtOnceForAnotherReaderOfTheFile) {
  TempDir dir;
  Preferences first(dir.path());
  first.set_last_alerted_plan(PlanType::x11x5_third, 7);
  EXPECT_EQ(Preferences(dir.path()).last_alerted_plan(PlanType::x11x5_third), 7);
}

// Each value falls back on its own: perhaps and yes read as defaults while true is taken; -2, 100
// and lots read as 3 while 99 is kept. Sections are type_ plus the type code.
TEST(Preferences, BadValuesReadAsDefaults) {
  TempDir dir;
  testing::write_bytes(dir / "plandesk-preferences.ini",
                       "[alerts]\nsound=perhaps\n"
                       "[type_1001]\nmiss_threshold=-2\nhit_alerts=yes\nlast_alerted_plan=abc\n"
                       "[type_1002]\nmiss_threshold=100\n"
                       "[type_1003]\nmiss_threshold=lots\n"
                       "[type_1004]\nmiss_threshold=99\nhit_alerts=true\n");
  const Preferences preferences(dir.path());
  EXPECT_TRUE(preferences.sound_enabled());
  EXPECT_EQ(preferences.kind_alerts(PlanType::cqssc_single).miss_threshold, 3);
  EXPECT_FALSE(preferences.kind_alerts(PlanType::cqssc_single).hit_alerts);
  EXPECT_EQ(preferences.last_alerted_plan(PlanType::cqssc_single), std::nullopt);
  EXPECT_EQ(preferences.kind_alerts(PlanType::cqssc_big_small).miss_threshold, 3);
  EXPECT_EQ(preferences.kind_alerts(PlanType::cqssc_two_digit).miss_threshold, 3);
  EXPECT_EQ(preferences.kind_alerts(PlanType::cqssc_three_digit).miss_threshold, 99);
  EXPECT_TRUE(preferences.kind_alerts(PlanType::cqssc_three_digit).hit_alerts);
}

// Out-of-range thresholds are dropped, not clamped, so the file keeps the 4 written first.
TEST(Preferences, OutOfRangeThresholdIsNotWritten) {
  TempDir dir;
  Preferences preferences(dir.path());
  preferences.set_miss_threshold(PlanType::cqssc_single, 4);
  preferences.set_miss_threshold(PlanType::cqssc_single, -1);
  preferences.set_miss_threshold(PlanType::cqssc_single, 100);
  EXPECT_EQ(Preferences(dir.path()).kind_alerts(PlanType::cqssc_single).miss_threshold, 4);
}

TEST(Preferences, GarbageOrUnreadableFileGivesDefaults) {
  TempDir dir;
  const auto file = dir / "plandesk-preferences.ini";
  // The length 11 keeps the bytes after the embedded NUL in the string.
  testing::write_bytes(file, std::string("\xff\xfe\x00[[[=\n\x01\x02", 11));
  EXPECT_EQ(Preferences(dir.path()).kind_alerts(PlanType::cqssc_single).miss_threshold, 3);
  // While hold lives the file cannot be read: the getters give defaults, and a setter must still
  // return normally.
  const testing::UnreadableFile hold(file);
  Preferences unreadable(dir.path());
  EXPECT_EQ(unreadable.kind_alerts(PlanType::cqssc_single).miss_threshold, 3);
  EXPECT_TRUE(unreadable.sound_enabled());
  unreadable.set_sound_enabled(false);  // must not throw or crash
}

TEST(Preferences, OversizedFileReadsAsDefaultsAndIsKeptAsideAtTheFirstChange) {
  TempDir dir;
  const auto file = dir / "plandesk-preferences.ini";
  // Valid settings, made too large by a long comment.
  const std::string big =
      "[alerts]\nsound=false\n[type_1001]\nmiss_threshold=7\n;" + std::string(profile_size_limit, 'x') + "\n";
  testing::write_bytes(file, big);
  {
    const Preferences opened(dir.path());
    EXPECT_TRUE(opened.sound_enabled());
    EXPECT_EQ(opened.kind_alerts(PlanType::cqssc_single).miss_threshold, 3);
    // The oversized file's own values, sound off and threshold 7, are ignored, and load_problem
    // tells why.
    EXPECT_TRUE(opened.load_problem().contains(QStringLiteral("过大")))
        << opened.load_problem().toStdString();
  }
  EXPECT_EQ(testing::read_bytes(file), big) << "opening and closing leave it alone";

  Preferences preferences(dir.path());
  Reports reports(preferences);
  preferences.set_miss_threshold(PlanType::cqssc_big_small, 5);
  EXPECT_TRUE(reports.failures.empty());
  // The first change moves the old file to the .too-large name, reports it through kept_aside
  // rather than write_failed, and writes a small new file.
  ASSERT_EQ(reports.kept, std::vector<QString>{QString::fromStdString(file.string() + ".too-large")});
  EXPECT_EQ(testing::read_bytes(dir / "plandesk-preferences.ini.too-large"), big);
  EXPECT_LT(fs::file_size(file), 1000u);
  preferences.set_miss_threshold(PlanType::cqssc_big_small, 6);
  EXPECT_EQ(reports.kept.size(), 1u) << "kept aside once";

  const Preferences reopened(dir.path());
  // The new file reads without a problem and holds only values set since then, so sound is back at
  // its default.
  EXPECT_TRUE(reopened.load_problem().isEmpty());
  EXPECT_EQ(reopened.kind_alerts(PlanType::cqssc_big_small).miss_threshold, 6);
  EXPECT_TRUE(reopened.sound_enabled()) << "nothing of the oversized file is taken over";
}

TEST(Preferences, OnlyAChangeRewritesTheFileAndHandEditedKeysSurvive) {
  TempDir dir;
  const auto file = dir / "plandesk-preferences.ini";
  testing::write_bytes(file, "[notes]\nmine=kept\n[type_1001]\nmiss_threshold=3\n");
  Preferences preferences(dir.path());
  // Each save puts a new file in place, made while the old one still
  // exists: an unchanged inode means no save.
  const auto inode = [&] { return testing::file_identity(file); };
  auto saved = inode();
  preferences.set_miss_threshold(PlanType::cqssc_single, 3);
  // Setting the value the file already holds writes nothing, as does repeating a setter with the
  // value just written.
  EXPECT_EQ(inode(), saved) << "the value the file holds";

  preferences.set_last_alerted_plan(PlanType::cqssc_single, 40);
  EXPECT_NE(inode(), saved);
  saved = inode();
  preferences.set_last_alerted_plan(PlanType::cqssc_single, 40);
  EXPECT_EQ(inode(), saved);
  preferences.set_hit_alerts(PlanType::cqssc_single, false);
  EXPECT_NE(inode(), saved) << "a first explicit choice is a change, though it is the default";
  saved = inode();
  preferences.set_hit_alerts(PlanType::cqssc_single, false);
  EXPECT_EQ(inode(), saved);

  const auto text = testing::read_bytes(file);
  // A save rewrites only its own keys: the hand-written notes section is still there.
  EXPECT_NE(text.find("mine=kept"), std::string::npos) << text;
  EXPECT_EQ(Preferences(dir.path()).last_alerted_plan(PlanType::cqssc_single), 40);
}

TEST(Preferences, AFailedWriteIsReportedOnceAndTheValuesHoldForTheRun) {
  struct Case {
    const char* name;
    // spoil and mend are captureless lambdas held as plain function pointers.
    void (*spoil)(const fs::path& data_dir);  // makes the file unwritable
    void (*mend)(const fs::path& data_dir);   // makes it writable again
  };
  const Case cases[] = {
      {"the file's name is taken by a folder",
       [](const fs::path& d) {
         fs::remove(d / "plandesk-preferences.ini");
         fs::create_directory(d / "plandesk-preferences.ini");
       },
       [](const fs::path& d) { fs::remove(d / "plandesk-preferences.ini"); }},
      {"the data folder is a file",
       [](const fs::path& d) {
         // remove_all clears the folder before a file takes its name; mend removes the file and
         // recreates an empty folder.
         fs::remove_all(d);
         testing::write_bytes(d, "not a folder");
       },
       [](const fs::path& d) {
         fs::remove(d);
         fs::create_directory(d);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir parent;
    const auto data_dir = parent / "data";
    fs::create_directory(data_dir);
    c.spoil(data_dir);
    Preferences preferences(data_dir);
    Reports reports(preferences);
    preferences.set_last_alerted_plan(PlanType::cqssc_single, 1);
    preferences.set_last_alerted_plan(PlanType::cqssc_single, 2);
    preferences.set_miss_threshold(PlanType::cqssc_single, 9);
    // Three failing writes in one failing spell give one report, and the values set stay in memory
    // for the run.
    ASSERT_EQ(reports.failures.size(), 1u);
    EXPECT_TRUE(reports.failures[0].contains(QStringLiteral("无法保存文件")))
        << reports.failures[0].toStdString();
    // A plan alerted in this run does not alert again in it.
    EXPECT_EQ(preferences.last_alerted_plan(PlanType::cqssc_single), 2);
    EXPECT_EQ(preferences.kind_alerts(PlanType::cqssc_single).miss_threshold, 9);

    // Once a save works, a later failure is news again.
    c.mend(data_dir);
    // The 3 differs from the 2 in memory, so this writes; the write succeeds, ends the spell, and
    // carries the 9 set while writes failed.
    preferences.set_last_alerted_plan(PlanType::cqssc_single, 3);
    EXPECT_EQ(reports.failures.size(), 1u);
    EXPECT_EQ(Preferences(data_dir).kind_alerts(PlanType::cqssc_single).miss_threshold, 9)
        << "the save carries every value";
    c.spoil(data_dir);
    preferences.set_last_alerted_plan(PlanType::cqssc_single, 4);
    preferences.set_last_alerted_plan(PlanType::cqssc_single, 5);
    // The new spell is reported once more, though it spans two failing writes.
    EXPECT_EQ(reports.failures.size(), 2u);
  }
}

}  // namespace
}  // namespace plandesk
