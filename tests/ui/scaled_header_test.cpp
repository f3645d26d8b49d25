// On a 2x screen the dressed windows draw their headers in device pixels,
// so the picture's title and subtitle are not a 1x picture scaled up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "account/password_window.h"
#include "settings/alert_settings_dialog.h"
#include "settings/plan_settings.h"
#include "settings/preferences.h"
#include "support/recording_message_box.h"
#include "support/temp_dir.h"
#include "ui/decoration_widgets.h"
#include "ui/decorator_theme.h"
#include "ui/window_decorator.h"

namespace plandesk::testing {
namespace {

class ScaledHeaderTest : public ::testing::Test {
 protected:
  static void expect_sharp_header(QWidget* window) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_EQ(window->devicePixelRatioF(), 2.0) << "the test runs on a 2x screen";
    auto* background = window->findChild<DecorationBackground*>();
    ASSERT_NE(background, nullptr);
    const QPixmap& header = background->header_pixmap();
    EXPECT_EQ(header.devicePixelRatio(), window->devicePixelRatioF());
    EXPECT_EQ(header.size(), QSize(window->width(), background->header_height()) * 2);
    // The picture is drawn over the header, not left empty.
    const QImage image = header.toImage();
    EXPECT_NE(image.pixelColor(image.width() / 2, image.height() - 2).alpha(), 0);
  }

  TempDir dir;
  DecoratorTheme theme{QIcon()};
  WindowDecorator decorator{theme};
};

TEST_F(ScaledHeaderTest, ThePasswordWindowsHeaderIsDrawnForTheScreen) {
  ServiceContext context;
  RecordingMessageBox messages;
  QWidget owner;
  auto* window = new PasswordWindow(context, dir.path() / "hydwdsys.sht", messages, decorator, &owner);
  expect_sharp_header(window);
  delete window;
}

TEST_F(ScaledHeaderTest, TheAlertSettingsHeaderIsDrawnForTheScreen) {
  Preferences preferences(dir.path());
  AlertSettingsDialog dialog(preferences);
  dialog.dress(decorator);
  dialog.show_kinds(default_plan_settings());
  expect_sharp_header(&dialog);
}

}  // namespace
}  // namespace plandesk::testing
