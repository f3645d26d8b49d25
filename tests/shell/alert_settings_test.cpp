// The alert settings as the user reaches them from the settings tab: the
// switched-on kinds only, every change saved to "plandesk-preferences.ini"
// at once and none to "mcmpz.ini", a file that cannot be used or saved told
// of once; and the banner the main window keeps for alerts that no desktop
// service shows.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <functional>

#include "settings/preferences.h"
#include "settings/private_profile.h"
#include "settings/settings_tab.h"
#include "shell/window_fixture.h"
#include "support/clipped_captions.h"
#include "ui/decoration_widgets.h"
#include "ui/decorator_theme.h"
#include "ui/pictures.h"
#include "ui/skin.h"
#include "ui/window_decorator.h"

namespace plandesk::testing {
namespace {

class AlertSettingsTest : public WindowTest {
 protected:
  QDialog* open_alert_settings() {
    QTest::mouseClick(find<QPushButton>("提醒设置按钮"), Qt::LeftButton);
    return find<QDialog>("提醒设置窗口");
  }
  bool listed(const char* name) const {
    return window->findChild<QSpinBox*>(QString::fromUtf8(name)) != nullptr;
  }
};

TEST_F(AlertSettingsTest, OpensBesideTheWindowWithTheSwitchedOnKinds) {
  set_checked("选择框_ssc后一定位", false);
  auto* dialog = open_alert_settings();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_FALSE(listed("未中提醒期数_1001"));
  EXPECT_FALSE(listed("未中提醒期数_3001"));
  EXPECT_TRUE(listed("未中提醒期数_1002"));
  EXPECT_TRUE(listed("未中提醒期数_4003"));
  EXPECT_EQ(find<QLabel>("标签_提醒_4002")->text(), QStringLiteral("北京PK10 第2名定位"));
  EXPECT_EQ(find<QSpinBox>("未中提醒期数_1002")->value(), 3);
  EXPECT_FALSE(find<QCheckBox>("中奖提醒_1002")->isChecked());
  EXPECT_TRUE(find<QCheckBox>("提醒声音")->isChecked());

  // Switched on again, the kind is listed on the next opening.
  set_checked("选择框_ssc后一定位", true);
  open_alert_settings();
  EXPECT_TRUE(listed("未中提醒期数_1001"));
}

TEST_F(AlertSettingsTest, ChangesAreSavedAtOnceAndLeaveThePlanSettingsFileAlone) {
  const auto plan_settings_before = read_bytes(dir / "mcmpz.ini");
  open_alert_settings();
  find<QSpinBox>("未中提醒期数_5001")->setValue(6);
  find<QSpinBox>("未中提醒期数_1003")->setValue(0);
  find<QCheckBox>("中奖提醒_5001")->setChecked(true);
  find<QCheckBox>("提醒声音")->setChecked(false);

  const Preferences saved(dir.path());
  EXPECT_EQ(saved.kind_alerts(PlanType::x11x5_first).miss_threshold, 6);
  EXPECT_TRUE(saved.kind_alerts(PlanType::x11x5_first).hit_alerts);
  EXPECT_EQ(saved.kind_alerts(PlanType::cqssc_two_digit).miss_threshold, 0);
  EXPECT_FALSE(saved.sound_enabled());
  EXPECT_EQ(read_bytes(dir / "mcmpz.ini"), plan_settings_before);

  // A second start shows what was saved.
  build_window();
  open_alert_settings();
  EXPECT_EQ(find<QSpinBox>("未中提醒期数_5001")->value(), 6);
  EXPECT_TRUE(find<QCheckBox>("中奖提醒_5001")->isChecked());
  EXPECT_FALSE(find<QCheckBox>("提醒声音")->isChecked());
}

TEST_F(AlertSettingsTest, AFileThatCannotBeSavedIsToldOfOnce) {
  std::filesystem::create_directory(dir / "plandesk-preferences.ini");
  messages.shown.clear();
  build_window();
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("读取提醒设置失败")))
      << messages.texts()[0].toStdString();
  messages.shown.clear();

  open_alert_settings();
  find<QSpinBox>("未中提醒期数_5001")->setValue(6);
  find<QSpinBox>("未中提醒期数_5001")->setValue(7);
  find<QCheckBox>("中奖提醒_5001")->setChecked(true);
  find<QCheckBox>("提醒声音")->setChecked(false);
  ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join('\n').toStdString();
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::warning);
  EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("提醒设置没有保存成功")))
      << messages.texts()[0].toStdString();
  // The change holds for this run.
  open_alert_settings();
  EXPECT_EQ(find<QSpinBox>("未中提醒期数_5001")->value(), 7);
}

TEST_F(AlertSettingsTest, AnOversizedFileIsToldOfAndKeptWholeUnderAnotherName) {
  const std::string big = "[alerts]\nsound=false\n;" + std::string(profile_size_limit, 'x') + "\n";
  write_bytes(dir / "plandesk-preferences.ini", big);
  messages.shown.clear();
  build_window();
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("过大"))) << messages.texts()[0].toStdString();
  messages.shown.clear();

  open_alert_settings();
  EXPECT_TRUE(find<QCheckBox>("提醒声音")->isChecked()) << "the defaults";
  EXPECT_EQ(read_bytes(dir / "plandesk-preferences.ini"), big) << "not touched before a change";
  find<QSpinBox>("未中提醒期数_5001")->setValue(6);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::information);
  EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("plandesk-preferences.ini.too-large")))
      << messages.texts()[0].toStdString();
  EXPECT_EQ(read_bytes(dir / "plandesk-preferences.ini.too-large"), big);
  EXPECT_EQ(Preferences(dir.path()).kind_alerts(PlanType::x11x5_first).miss_threshold, 6);
}

TEST_F(AlertSettingsTest, WearsTheLoginLookWithEveryKindShownWhole) {
  DecoratorTheme theme{QIcon()};
  WindowDecorator decorator{theme};
  window->settings_tab().dress_windows(decorator);
  // Every kind is switched on: the longest names are listed. In the plain
  // look of the tests and in the program's skin.
  for (const bool skinned : {false, true}) {
    if (skinned) attach_skin(*qApp);
    auto* dialog = open_alert_settings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(theme.picture(), QImage::fromData(login_picture()));
    EXPECT_EQ(dialog->findChild<QLabel*>("decoration_caption")->text(), QStringLiteral("提醒设置"));
    EXPECT_TRUE(dialog->findChild<QLabel*>("标签_提醒_1002")->isVisible());
    EXPECT_EQ(clipped_captions(dialog).join("; ").toStdString(), "") << (skinned ? "skin" : "plain");
    dialog->close();
  }
  qApp->setStyleSheet({});
  window.reset();  // before the theme its decoration paints with
}

// However the window is left, what it changed is in force until then; only
// "确定" keeps it.
TEST_F(AlertSettingsTest, OnlyOkKeepsTheChangesOfTheOpening) {
  struct Case {
    const char* how;
    std::function<void(QDialog*)> leave;
    bool kept;
  };
  const Case cases[] = {
      {"确定", [this](QDialog*) { QTest::mouseClick(find<QPushButton>("按钮_确定"), Qt::LeftButton); }, true},
      {"取消", [this](QDialog*) { QTest::mouseClick(find<QPushButton>("按钮_取消"), Qt::LeftButton); },
       false},
      {"Escape",
       [](QDialog* dialog) {
         QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
       },
       false},
      {"the close box", [](QDialog* dialog) { dialog->close(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto* dialog = open_alert_settings();
    const Preferences before(dir.path());
    const KindAlertPreferences was = before.kind_alerts(PlanType::x11x5_first);
    const bool sound_was = before.sound_enabled();
    find<QSpinBox>("未中提醒期数_5001")->setValue(was.miss_threshold + 2);
    find<QSpinBox>("未中提醒期数_5001")->setValue(was.miss_threshold + 3);
    find<QCheckBox>("中奖提醒_5001")->setChecked(!was.hit_alerts);
    find<QCheckBox>("提醒声音")->setChecked(!sound_was);
    EXPECT_EQ(Preferences(dir.path()).kind_alerts(PlanType::x11x5_first).miss_threshold,
              was.miss_threshold + 3)
        << "in force while the window is open";

    c.leave(dialog);
    EXPECT_FALSE(dialog->isVisible());
    const Preferences after(dir.path());
    const int threshold = c.kept ? was.miss_threshold + 3 : was.miss_threshold;
    const bool hits = c.kept != was.hit_alerts;
    const bool sound = c.kept != sound_was;
    EXPECT_EQ(after.kind_alerts(PlanType::x11x5_first).miss_threshold, threshold);
    EXPECT_EQ(after.kind_alerts(PlanType::x11x5_first).hit_alerts, hits);
    EXPECT_EQ(after.sound_enabled(), sound);

    // Opened again, the window shows what holds; left with "确定" unchanged.
    open_alert_settings();
    EXPECT_EQ(find<QSpinBox>("未中提醒期数_5001")->value(), threshold);
    EXPECT_EQ(find<QCheckBox>("中奖提醒_5001")->isChecked(), hits);
    EXPECT_EQ(find<QCheckBox>("提醒声音")->isChecked(), sound);
    const auto saved = read_bytes(dir / "plandesk-preferences.ini");
    QTest::mouseClick(find<QPushButton>("按钮_确定"), Qt::LeftButton);
    EXPECT_EQ(read_bytes(dir / "plandesk-preferences.ini"), saved);
  }
  // Undoing nothing writes nothing.
  const auto saved = read_bytes(dir / "plandesk-preferences.ini");
  open_alert_settings();
  QTest::mouseClick(find<QPushButton>("按钮_取消"), Qt::LeftButton);
  EXPECT_EQ(read_bytes(dir / "plandesk-preferences.ini"), saved);
}

// Every kind switched on, dressed and skinned as in the program: the header
// is a strip, and every row can be seen, all at once when the screen has
// the room, otherwise by scrolling the list.
TEST_F(AlertSettingsTest, TheHeaderLeavesTheWindowToItsRows) {
  DecoratorTheme theme{QIcon()};
  WindowDecorator decorator{theme};
  window->settings_tab().dress_windows(decorator);
  attach_skin(*qApp);
  auto* dialog = open_alert_settings();
  ASSERT_NE(dialog, nullptr);
  auto* background = dialog->findChild<DecorationBackground*>();
  ASSERT_NE(background, nullptr);
  EXPECT_LE(background->header_height(), dialog->height() / 5);

  auto* scroll = dialog->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  const int room = dialog->screen()->availableGeometry().height();
  EXPECT_LE(dialog->height(), room);
  const bool scrolls = scroll->verticalScrollBar()->maximum() > 0;
  if (scrolls) {
    EXPECT_EQ(dialog->height(), room) << "the list scrolls only when the screen is full";
  }
  for (const auto type : all_plan_types) {
    for (const char* name : {"标签_提醒_%1", "未中提醒期数_%1", "中奖提醒_%1"}) {
      auto* control = dialog->findChild<QWidget*>(QString::fromUtf8(name).arg(type.code()));
      ASSERT_NE(control, nullptr) << name << type.code();
      if (scrolls) scroll->ensureWidgetVisible(control, 0, 0);
      const QRect shown(control->mapTo(scroll->viewport(), QPoint()), control->size());
      EXPECT_TRUE(control->isVisible());
      EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << name << type.code();
    }
  }
  for (const char* name : {"提醒声音", "按钮_确定", "按钮_取消"}) {
    auto* control = find<QWidget>(name);
    EXPECT_TRUE(dialog->rect().contains(QRect(control->mapTo(dialog, QPoint()), control->size()))) << name;
  }
  qApp->setStyleSheet({});
  window.reset();  // before the theme its decoration paints with
}

// In the skin, each spin box button shows its arrow: a small triangle
// pointing up over one pointing down, in the skin's dark green.
TEST_F(AlertSettingsTest, TheSkinDrawsTheSpinBoxArrows) {
  attach_skin(*qApp);
  open_alert_settings();
  auto* spin = find<QSpinBox>("未中提醒期数_1002");
  const QImage image = spin->grab().toImage();
  qApp->setStyleSheet({});
  const QColor arrow(0x2c, 0x63, 0x3a);
  const auto dark = [&](int y) {
    int n = 0;
    for (int x = image.width() - 20; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - arrow.red()) + std::abs(c.green() - arrow.green()) +
              std::abs(c.blue() - arrow.blue()) <
          60)
        ++n;
    }
    return n;
  };
  // The widths of the arrow's rows in each half, top to bottom.
  const auto widths = [&](int from, int to) {
    std::vector<int> out;
    for (int y = from; y < to; ++y)
      if (const int n = dark(y)) out.push_back(n);
    return out;
  };
  const auto up = widths(0, image.height() / 2), down = widths(image.height() / 2, image.height());
  ASSERT_GE(up.size(), 3u) << "an up arrow";
  ASSERT_GE(down.size(), 3u) << "a down arrow";
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end())) << "widening downwards";
  EXPECT_LT(up.front(), up.back());
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend())) << "narrowing downwards";
  EXPECT_GT(down.front(), down.back());
}

TEST_F(AlertSettingsTest, TheBannerWaitsHiddenInTheWindow) {
  auto* banner = find<QLabel>("提醒栏");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->isHidden());
  EXPECT_EQ(banner->parentWidget(), window.get());
}

}  // namespace
}  // namespace plandesk::testing
