// The settings tab and its file: defaults on the first start, the round trip
// through "保存设置", files made by hand, and saves that fail.
#include "settings/settings_tab.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "settings/plan_settings.h"
#include "shell/window_fixture.h"
#include "text/gbk.h"

namespace plandesk::testing {
namespace {

// The settings file the window reads and writes; tests handle it as raw GBK bytes.
std::filesystem::path ini_of(const TempDir& dir) {
  return dir / "mcmpz.ini";
}

// One expected control state: a null text means a check box, compared by its checked flag,
// otherwise a line edit compared by text.
struct Control {
  const char* name;
  const char* text;  // nullptr for a check box
  bool checked = false;
};

class SettingsTabTest : public WindowTest {
 protected:
  void expect_controls(std::initializer_list<Control> controls) const {
    for (const auto& c : controls) {
      if (c.text)
        EXPECT_EQ(find<QLineEdit>(c.name)->text(), QString::fromUtf8(c.text)) << c.name;
      else
        EXPECT_EQ(find<QCheckBox>(c.name)->isChecked(), c.checked) << c.name;
    }
  }
};

// The byte size pins the whole default file, so any change to the defaults shows here as well as
// in the controls.
TEST_F(SettingsTabTest, TheFirstStartWritesAndShowsTheDefaults) {
  EXPECT_TRUE(gbk_to_utf8(read_bytes(ini_of(dir))).starts_with("[ssc]\r\n后一定位开关=真\r\n"));
  EXPECT_EQ(read_bytes(ini_of(dir)).size(), 480u);
  expect_controls({{"选择框_ssc后一定位", nullptr, true},
                   {"选择框_ssc后一大小", nullptr, true},
                   {"选择框_PK第二名", nullptr, true},
                   {"选择框_11x5百位", nullptr, true},
                   {"编辑框_ssc后一定位", "3"},
                   {"编辑框_ssc后一定位注数", "5"},
                   {"编辑框_ssc后一大小", "3"},
                   {"编辑框_ssc后二注数", "50"},
                   {"编辑框_ssc后三注数", "500"},
                   {"编辑框_PK第一名注数", "5"},
                   {"编辑框_PK第三名注数", "5"},
                   {"编辑框_11x5万位注数", "6"},
                   {"编辑框_11x5千位注数", "5"},
                   {"编辑框_11x5百位注数", "6"},
                   {"编辑框_11x5百位", "3"}});
  EXPECT_TRUE(messages.shown.empty());
}

// "按钮3" saves; build_window rebuilds the window over the same folder, so the controls come back
// from the file alone.
TEST_F(SettingsTabTest, SavedSettingsComeBackAtTheNextStart) {
  set_checked("选择框_ssc后一大小", false);
  set_checked("选择框_PK第三名", false);
  set_box("编辑框_ssc后一定位", "12");
  set_box("编辑框_PK第二名注数", "7");
  // "05" must come back as typed, leading zero included.
  set_box("编辑框_11x5千位", "05");
  QTest::mouseClick(find<QPushButton>("按钮3"), Qt::LeftButton);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(label_text("标签_保存结果"), "设置已保存");

  build_window();
  expect_controls({{"选择框_ssc后一大小", nullptr, false},
                   {"选择框_PK第三名", nullptr, false},
                   {"选择框_ssc后一定位", nullptr, true},
                   {"编辑框_ssc后一定位", "12"},
                   {"编辑框_PK第二名注数", "7"},
                   {"编辑框_11x5千位", "05"},
                   {"编辑框_ssc后三注数", "500"}});
  EXPECT_NE(gbk_to_utf8(read_bytes(ini_of(dir))).find("后一定位周期=12\r\n"), std::string::npos);
}

// A cycle or count no plan can work with is refused: the box is named with
// its range, and the file keeps every byte it had.
TEST_F(SettingsTabTest, ValuesNoPlanCanWorkWithAreRefusedAndNothingIsWritten) {
  // Each case types one bad value into one box, the others keeping their saved values.
  struct Case {
    const char* box;
    const char* typed;
    const char* named;  // in the warning
  } cases[] = {
      {"编辑框_ssc后一定位", "abc", "时时彩后一定位的计划周期须是不小于 1 的整数"},
      {"编辑框_ssc后一大小", "0", "时时彩后一大小的计划周期须是不小于 1 的整数"},
      {"编辑框_PK第一名", "", "PK10第一名的计划周期须是不小于 1 的整数"},
      {"编辑框_11x5万位", "-2", "11选5万位的计划周期须是不小于 1 的整数"},
      {"编辑框_ssc后一定位注数", "99", "时时彩后一定位的注数须是 1 到 10 之间的整数"},
      {"编辑框_ssc后二注数", "101", "时时彩后二的注数须是 1 到 100 之间的整数"},
      {"编辑框_ssc后三注数", "1001", "时时彩后三的注数须是 1 到 1000 之间的整数"},
      {"编辑框_PK第三名注数", "11", "PK10第三名的注数须是 1 到 10 之间的整数"},
      {"编辑框_11x5百位注数", "12", "11选5百位的注数须是 1 到 11 之间的整数"},
      {"编辑框_11x5千位注数", "5x", "11选5千位的注数须是 1 到 11 之间的整数"},
  };
  // The file's bytes before any refused save; every case must leave them unchanged.
  const std::string before = read_bytes(ini_of(dir));
  for (const auto& c : cases) {
    // The box's text is put back after each case so the next save is refused for its own box
    // alone.
    const QString kept = find<QLineEdit>(c.box)->text();
    set_box(c.box, c.typed);
    messages.shown.clear();
    QTest::mouseClick(find<QPushButton>("按钮3"), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u) << c.box;
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::warning);
    EXPECT_TRUE(messages.shown[0].text.contains(QString::fromUtf8(c.named)))
        << qPrintable(messages.shown[0].text);
    EXPECT_EQ(label_text("标签_保存结果"), "") << c.box;
    EXPECT_EQ(find<QLineEdit>(c.box)->text(), QString::fromUtf8(c.typed)) << "the typed text stays";
    EXPECT_EQ(read_bytes(ini_of(dir)), before) << c.box;
    set_box(c.box, kept.toUtf8().constData());
  }

  // Switched off, a kind's boxes are not in the way of a save.
  set_checked("选择框_PK第二名", false);
  // An empty count is accepted here because its kind was switched off just before.
  set_box("编辑框_PK第二名注数", "");
  messages.shown.clear();
  QTest::mouseClick(find<QPushButton>("按钮3"), Qt::LeftButton);
  EXPECT_TRUE(messages.shown.empty()) << qPrintable(messages.texts().join("|"));
  EXPECT_EQ(label_text("标签_保存结果"), "设置已保存");
}

// Files written before values were checked are read as ever: the box shows
// the text (the dispatch runs no plan of the kind until it is mended).
// Saving it again is refused.
TEST_F(SettingsTabTest, AnOldFileWithUnusableValuesStillLoads) {
  // The default file is edited as UTF-8 and written back as GBK; each replace takes the first
  // occurrence of the key.
  auto text = gbk_to_utf8(default_settings_file());
  text.replace(text.find("后一定位周期=3"), std::string("后一定位周期=3").size(), "后一定位周期=abc");
  text.replace(text.find("后一定位注数=5"), std::string("后一定位注数=5").size(), "后一定位注数=99");
  write_bytes(ini_of(dir), utf8_to_gbk(text));
  messages.shown.clear();
  build_window();
  // Loading such a file shows no message; only saving checks the values.
  EXPECT_TRUE(messages.shown.empty());
  expect_controls({{"编辑框_ssc后一定位", "abc"}, {"编辑框_ssc后一定位注数", "99"}});

  // One warning names both bad boxes, and the file keeps the bytes written above.
  QTest::mouseClick(find<QPushButton>("按钮3"), Qt::LeftButton);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(messages.shown[0].text.contains("时时彩后一定位的计划周期"));
  EXPECT_TRUE(messages.shown[0].text.contains("时时彩后一定位的注数"));
  EXPECT_EQ(read_bytes(ini_of(dir)), utf8_to_gbk(text));
}

// Each round saves first so the note shows, then makes one change and expects the note gone.
TEST_F(SettingsTabTest, TheSavedNoteGoesAsSoonAsAControlChanges) {
  struct Change {
    const char* control;
    const char* text;  // nullptr: the check box is switched off
  } changes[] = {
      {"选择框_ssc后一大小", nullptr},
      {"编辑框_PK第二名", "4"},
      {"编辑框_11x5万位注数", "7"},
  };
  for (const auto& c : changes) {
    QTest::mouseClick(find<QPushButton>("按钮3"), Qt::LeftButton);
    ASSERT_EQ(label_text("标签_保存结果"), "设置已保存");
    if (c.text)
      set_box(c.control, c.text);
    else
      set_checked(c.control, false);
    EXPECT_EQ(label_text("标签_保存结果"), "") << c.control;
  }
}

// Not saved, the box comes back with the default from the file.
TEST_F(SettingsTabTest, UnsavedChangesAreGoneAtTheNextStart) {
  set_box("编辑框_ssc后二", "9");
  build_window();
  EXPECT_EQ(find<QLineEdit>("编辑框_ssc后二")->text(), "3");
}

// Erases from "[pk10]" up to "[11x5]", removing the whole race section and nothing else.
TEST_F(SettingsTabTest, AFileWithoutTheRaceSectionLeavesItsControlsOffAndEmpty) {
  auto text = gbk_to_utf8(default_settings_file());
  const auto begin = text.find("[pk10]");
  text.erase(begin, text.find("[11x5]") - begin);
  write_bytes(ini_of(dir), utf8_to_gbk(text));
  build_window();
  expect_controls({{"选择框_PK第一名", nullptr, false},
                   {"选择框_PK第二名", nullptr, false},
                   {"选择框_PK第三名", nullptr, false},
                   {"编辑框_PK第一名", ""},
                   {"编辑框_PK第二名注数", ""},
                   {"编辑框_PK第三名", ""},
                   {"选择框_11x5万位", nullptr, true},
                   {"编辑框_ssc后三注数", "500"}});
}

// With the file turned into a folder the save fails: one warning names the file, the typed value
// stays and no saved note shows.
TEST_F(SettingsTabTest, ASaveThatFailsSaysSoAndKeepsTheValues) {
  // The settings file has become a folder: it can neither be read nor replaced.
  std::filesystem::remove(ini_of(dir));
  std::filesystem::create_directory(ini_of(dir));
  set_box("编辑框_ssc后二", "8");
  QTest::mouseClick(find<QPushButton>("按钮3"), Qt::LeftButton);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::warning);
  EXPECT_TRUE(messages.shown[0].text.contains("设置没有保存成功"));
  EXPECT_TRUE(messages.shown[0].text.contains("mcmpz.ini"));
  EXPECT_EQ(find<QLineEdit>("编辑框_ssc后二")->text(), "8");
  EXPECT_EQ(label_text("标签_保存结果"), "");

  // Rebuilding reports the unusable file and falls back to defaults, so the check box is checked
  // again.
  build_window();
  ASSERT_EQ(messages.shown.size(), 2u) << "loading tells about the unusable file too";
  EXPECT_TRUE(messages.shown[1].text.contains("默认设置"));
  EXPECT_TRUE(find<QCheckBox>("选择框_ssc后二")->isChecked());
}

// Before any file is read, the tab already shows what the default file holds,
// so the two cannot tell a user different things.
TEST_F(SettingsTabTest, ANewTabShowsWhatTheDefaultFileSays) {
  // A tab over a folder no one has read yet must already show the defaults, and its settings must
  // equal those loaded from that folder.
  TempDir unread;
  SettingsTab tab(unread.path(), messages);
  struct Box {
    const char* name;
    const char* text;
  } boxes[] = {
      {"编辑框_ssc后一定位", "3"},   {"编辑框_ssc后一定位注数", "5"}, {"编辑框_ssc后一大小", "3"},
      {"编辑框_ssc后二", "3"},       {"编辑框_ssc后二注数", "50"},    {"编辑框_ssc后三", "3"},
      {"编辑框_ssc后三注数", "500"}, {"编辑框_PK第一名", "3"},        {"编辑框_PK第一名注数", "5"},
      {"编辑框_PK第二名", "3"},      {"编辑框_PK第二名注数", "5"},    {"编辑框_PK第三名", "3"},
      {"编辑框_PK第三名注数", "5"},  {"编辑框_11x5万位", "3"},        {"编辑框_11x5万位注数", "6"},
      {"编辑框_11x5千位", "3"},      {"编辑框_11x5千位注数", "5"},    {"编辑框_11x5百位", "3"},
      {"编辑框_11x5百位注数", "6"},
  };
  for (const auto& box : boxes) {
    const auto* edit = tab.findChild<QLineEdit*>(QString::fromUtf8(box.name));
    ASSERT_NE(edit, nullptr) << box.name;
    EXPECT_EQ(edit->text(), QString::fromUtf8(box.text)) << box.name;
  }
  // Every check box of the new tab starts checked.
  for (const auto* check : tab.findChildren<QCheckBox*>())
    EXPECT_TRUE(check->isChecked()) << qPrintable(check->objectName());

  EXPECT_EQ(tab.settings(), load_settings(unread.path()).settings);
  EXPECT_TRUE(messages.shown.empty());
}

// A 2 MiB file is over the limit: it is reported, the defaults are used (the file's 后二开关=假 is
// ignored) and its bytes stay.
TEST_F(SettingsTabTest, AnOversizedFileIsReportedOnceAndKeptUntilTheUserSaves) {
  std::string big = utf8_to_gbk("[ssc]\r\n后二开关=假\r\n");
  big.resize(2 * 1024 * 1024, '\n');
  write_bytes(ini_of(dir), big);
  messages.shown.clear();
  build_window();

  ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join("|").toStdString();
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::warning);
  EXPECT_TRUE(messages.shown[0].text.contains("默认设置"));
  EXPECT_TRUE(messages.shown[0].text.contains("mcmpz.ini"));
  EXPECT_TRUE(messages.shown[0].text.contains("1 MB"));
  expect_controls({{"选择框_ssc后二", nullptr, true}, {"编辑框_ssc后三注数", "500"}});
  EXPECT_EQ(read_bytes(ini_of(dir)), big);

  set_box("编辑框_PK第一名", "8");
  // The save moves the big file aside to "mcmpz.ini.too-large", says so with an information
  // message and writes a new file.
  QTest::mouseClick(find<QPushButton>("按钮3"), Qt::LeftButton);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1].icon, MessageIcon::information);
  EXPECT_TRUE(messages.shown[1].text.contains("mcmpz.ini.too-large"));
  EXPECT_EQ(label_text("标签_保存结果"), "设置已保存");
  EXPECT_EQ(read_bytes(dir / "mcmpz.ini.too-large"), big);

  // The rebuilt window reads the new file without a further message.
  build_window();
  EXPECT_EQ(messages.shown.size(), 2u) << "the new file is an ordinary one";
  expect_controls({{"编辑框_PK第一名", "8"}, {"选择框_ssc后二", nullptr, true}});
}

// A file with no plan settings is reported and shown as it reads: every kind off, every box empty.
TEST_F(SettingsTabTest, AFileWithoutPlanSettingsIsReportedAndLeftAsItIs) {
  const std::string foreign = "[window]\r\nwidth=800\r\n\x81\x30\xfe garbage";
  write_bytes(ini_of(dir), foreign);
  messages.shown.clear();
  build_window();

  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::warning);
  EXPECT_TRUE(messages.shown[0].text.contains("没有任何计划设置"));
  EXPECT_TRUE(messages.shown[0].text.contains("mcmpz.ini"));
  // What the file says is shown as it reads: every kind off, every box empty.
  for (const auto* check : window->findChildren<QCheckBox*>()) {
    if (check->objectName().startsWith("选择框_")) {
      EXPECT_FALSE(check->isChecked()) << qPrintable(check->objectName());
    }
  }
  expect_controls({{"编辑框_ssc后一定位", ""}, {"编辑框_11x5百位注数", ""}});
  EXPECT_EQ(read_bytes(ini_of(dir)), foreign);

  set_checked("选择框_ssc后二", true);
  set_box("编辑框_ssc后二", "4");
  set_box("编辑框_ssc后二注数", "50");
  // Saving keeps the file's own section at its start and adds the plan settings, so the next load
  // has nothing to report.
  QTest::mouseClick(find<QPushButton>("按钮3"), Qt::LeftButton);
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(read_bytes(ini_of(dir)).starts_with("[window]\r\nwidth=800\r\n"));

  build_window();
  EXPECT_EQ(messages.shown.size(), 1u) << "the saved file holds plan settings";
  expect_controls({{"选择框_ssc后二", nullptr, true}, {"编辑框_ssc后二", "4"}});
}

}  // namespace
}  // namespace plandesk::testing
