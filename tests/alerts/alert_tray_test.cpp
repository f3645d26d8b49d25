// The tray icon's menu: show, hide, the "关于 PlanDesk" box, and quit through
// the window's own close.

#include "alerts/alert_tray.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>

#include "support/eventually.h"

namespace plandesk::testing {
namespace {

class CountingWindow : public QWidget {
 public:
  int close_events = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++close_events;
    QWidget::closeEvent(event);
  }
};

QAction* action(const AlertTray& tray, const char* name) {
  auto* found = tray.menu().findChild<QAction*>(QString::fromUtf8(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// The entries the menu offers now, in order.
QStringList offered(const AlertTray& tray) {
  QStringList texts;
  for (const auto* entry : tray.menu().actions())
    if (!entry->isSeparator() && entry->isVisible()) texts << entry->text();
  return texts;
}

TEST(AlertTray, MenuShowsHidesAndQuitsTheWindow) {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "this desktop has no tray";
  CountingWindow window;
  window.show();
  AlertTray tray(window);
  EXPECT_EQ(offered(tray),
            (QStringList{QStringLiteral("隐藏"), QStringLiteral("关于 PlanDesk"), QStringLiteral("退出")}));

  action(tray, "托盘隐藏")->trigger();
  EXPECT_TRUE(window.isHidden());
  action(tray, "托盘显示")->trigger();
  EXPECT_TRUE(window.isVisible());
  action(tray, "托盘退出")->trigger();
  EXPECT_EQ(window.close_events, 1);
  EXPECT_FALSE(window.isVisible());

  tray.set_tooltip(QStringLiteral("重庆时时彩\n后一定位 16-20期 【8 9】"));
  EXPECT_EQ(tray.icon().toolTip(), QStringLiteral("重庆时时彩\n后一定位 16-20期 【8 9】"));
}

// The menu offers to show the window only when it is out of sight (hidden
// or minimised) and to hide it only when it is in sight, following the
// window however it got there. The menu is built whether or not this
// desktop shows a tray, so this is checked everywhere.
TEST(AlertTray, OffersOnlyTheShowOrHideThatApplies) {
  struct Step {
    const char* what;
    std::function<void(QWidget&, const AlertTray&)> act;
    const char* entry;  // "显示" or "隐藏"
    bool in_sight;
  };
  const Step steps[] = {
      {"never shown", [](QWidget&, const AlertTray&) {}, "显示", false},
      {"shown", [](QWidget& w, const AlertTray&) { w.show(); }, "隐藏", true},
      {"minimised", [](QWidget& w, const AlertTray&) { w.showMinimized(); }, "显示", false},
      {"shown from the menu", [](QWidget&, const AlertTray& t) { action(t, "托盘显示")->trigger(); }, "隐藏",
       true},
      {"hidden from the menu", [](QWidget&, const AlertTray& t) { action(t, "托盘隐藏")->trigger(); }, "显示",
       false},
      {"shown again", [](QWidget& w, const AlertTray&) { w.showNormal(); }, "隐藏", true},
      {"hidden by the program", [](QWidget& w, const AlertTray&) { w.hide(); }, "显示", false},
  };
  QWidget window;
  AlertTray tray(window);
  for (const auto& step : steps) {
    step.act(window, tray);
    SCOPED_TRACE(step.what);
    ASSERT_EVENTUALLY_TRUE((!window.isHidden() && !window.isMinimized()) == step.in_sight);
    EXPECT_EQ(offered(tray), (QStringList{QString::fromUtf8(step.entry), QStringLiteral("关于 PlanDesk"),
                                          QStringLiteral("退出")}));
  }
}

// The menu is built whether or not this desktop shows a tray, so its entry
// for the about box is checked everywhere.
TEST(AlertTray, AboutEntryAsksForTheBox) {
  QWidget window;
  AlertTray tray(window);
  QSignalSpy about(&tray, &AlertTray::about_requested);
  QAction* entry = action(tray, "托盘关于");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(), QStringLiteral("关于 PlanDesk"));
  entry->trigger();
  EXPECT_EQ(about.count(), 1);
}

}  // namespace
}  // namespace plandesk::testing
