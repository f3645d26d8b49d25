// The main window driven from the keyboard: the order in which Tab walks
// the plans tab, and a focus that can be seen under the skin.

#include <QApplication>
#include <QImage>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <vector>

#include "shell/window_fixture.h"
#include "ui/skin.h"
#include "ui/text_lines_view.h"

namespace plandesk::testing {
namespace {

class KeyboardWindowTest : public WindowTest {
 protected:
  KeyboardWindowTest() {
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  static QString focused_name() {
    auto* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QStringLiteral("(none)");
  }

  // Presses `key` at the focused control until `last` has the focus, and
  // gives the names of the controls it went through, `last` included.
  static QStringList walk(Qt::Key key, const QString& last) {
    QStringList names;
    for (int step = 0; step < 40 && names.value(names.size() - 1) != last; ++step) {
      QTest::keyClick(QApplication::focusWidget(), key);
      names.append(focused_name());
    }
    return names;
  }
};

TEST_F(KeyboardWindowTest, TabWalksThePlansTabEverydayControlsFirstAndClearingLast) {
  // The lottery buttons are one stop, as any group of radio buttons: the
  // arrow keys move within it.
  find<QRadioButton>("单选框1")->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(focused_name(), "单选框1");

  EXPECT_EQ(walk(Qt::Key_Tab, QStringLiteral("按钮2")).join(u' ').toStdString(),
            "超级列表框2 编辑框1 复制计划按钮 导出计划按钮 按钮2");
  // Back from the clearing button the same way, to where the walk began.
  EXPECT_EQ(walk(Qt::Key_Backtab, QStringLiteral("单选框1")).join(u' ').toStdString(),
            "导出计划按钮 复制计划按钮 编辑框1 超级列表框2 单选框1");
}

// The skin on the whole application, as after a login, for one test.
class SkinnedKeyboardWindowTest : public KeyboardWindowTest {
 protected:
  SkinnedKeyboardWindowTest() {
    attach_skin(*qApp);
    QApplication::processEvents();
  }
  ~SkinnedKeyboardWindowTest() override { qApp->setStyleSheet(QString()); }

  // The outer `width` pixels of the control as drawn now: where a frame is.
  static std::vector<QRgb> rim(QWidget& widget, int width) {
    const QImage image = widget.grab().toImage();
    std::vector<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (x < width || y < width || x >= image.width() - width || y >= image.height() - width)
          pixels.push_back(image.pixel(x, y));
    return pixels;
  }
};

TEST_F(SkinnedKeyboardWindowTest, TheFocusedReportAndTabBarAreFramedDifferently) {
  auto* tabs = find<QTabWidget>("选择夹1");
  struct Case {
    const char* what;
    QWidget* control;
    int rim_width;
  } cases[] = {
      {"plan report", find<TextLinesView>("编辑框1"), 2},
      // The tab bar's frame is the current tab's; its whole height is rim.
      {"tab bar", tabs->tabBar(), tabs->tabBar()->height()},
  };
  auto* elsewhere = find<QWidget>("复制计划按钮");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    elsewhere->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_FALSE(c.control->hasFocus());
    const auto unfocused = rim(*c.control, c.rim_width);
    c.control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(c.control->hasFocus());
    const auto focused = rim(*c.control, c.rim_width);
    ASSERT_EQ(focused.size(), unfocused.size());
    // A frame along the edges, not a pixel or two.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < focused.size(); ++i) changed += focused[i] != unfocused[i];
    const auto control_size = c.control->size();
    EXPECT_GE(changed, static_cast<std::size_t>(control_size.width() + control_size.height()))
        << "the focus cannot be seen";
  }
}

}  // namespace
}  // namespace plandesk::testing
