/*
 * Tests a decorator that turns a widget into a frameless window with its own title bar (icon,
 * caption, minimise and close buttons) and paints a background picture behind it, with a white
 * veil that fades out down the header and optional white panels. Every decorator built on one
 * DecoratorTheme shares it, so a theme set through any of them emits changed and repaints all
 * decorated windows. The theme keeps the list of decorated windows and drops any that are
 * destroyed. Each test sets the theme and panels, decorates, shows, then reads painted pixels
 * back.
 */
#include "ui/window_decorator.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QBuffer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include "ui/decorator_theme.h"

namespace plandesk {
namespace {

// Builds the picture bytes set_theme takes: a 40 by 30 image of one colour saved as JPEG at
// quality 95. JPEG is lossy, so colours read back are only compared within a tolerance.
QByteArray jpeg_of(QColor colour) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 95);
  return bytes;
}

// Each colour channel must lie within tolerance (12 by default) of the other colour's; alpha is
// ignored.
bool near(QColor a, QColor b, int tolerance = 12) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// Renders the widget to an image and reads one pixel, so the checks see what the decorator
// actually painted.
QColor pixel(QWidget& w, QPoint at) {
  return w.grab().toImage().pixelColor(at);
}

class WindowDecoratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(300, 240);
    window.setWindowTitle("登陆");
  }
  QImage icon_image() {
    QImage i(32, 32, QImage::Format_ARGB32);
    i.fill(Qt::magenta);
    return i;
  }
  // The theme's icon is a 32 by 32 magenta image; the caption icon is expected scaled to 17 by 17.
  DecoratorTheme theme{QIcon(QPixmap::fromImage(icon_image()))};
  QWidget window;
};

TEST_F(WindowDecoratorTest, DrawsItsOwnFrameWithIconCaptionAndButtons) {
  WindowDecorator decorator(theme);
  decorator.set_theme(jpeg_of(Qt::red), account_theme_colour, true);
  decorator.set_panels(true, 130);
  decorator.decorate(&window, 110);
  window.show();

  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  auto* icon = window.findChild<QLabel*>("decoration_icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->pixmap().size(), QSize(17, 17));
  auto* caption = window.findChild<QLabel*>("decoration_caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), "登陆");
  window.setWindowTitle("修改密码");
  EXPECT_EQ(caption->text(), "修改密码");

  auto* close = window.findChild<QToolButton*>("decoration_close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->geometry().right(), window.width() - 1);  // the title bar follows the window's width
  QTest::mouseClick(close, Qt::LeftButton);
  // The close button hides the window rather than leaving it shown.
  EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowDecoratorTest, TitleBarButtonsAreNamedForScreenReaders) {
  WindowDecorator decorator(theme);
  decorator.decorate(&window, 110);
  // Their texts are the glyphs "–" and "×"; a screen reader says what they do.
  const struct {
    const char* button;
    const char* name;
  } buttons[] = {{"decoration_minimise", "最小化"}, {"decoration_close", "关闭"}};
  for (const auto& entry : buttons) {
    auto* button = window.findChild<QToolButton*>(entry.button);
    ASSERT_NE(button, nullptr) << entry.button;
    auto* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(entry.name));
  }
}

TEST_F(WindowDecoratorTest, PaintsPictureHeaderVeilAndPanel) {
  WindowDecorator decorator(theme);
  decorator.set_theme(jpeg_of(QColor(200, 0, 0)), account_theme_colour, true);
  decorator.set_panels(true, 130);
  decorator.decorate(&window, 110);
  window.show();

  // Beside the panel, below the header: the bare picture.
  const QColor bare = pixel(window, {3, 200});
  EXPECT_TRUE(near(bare, QColor(200, 0, 0))) << bare.name().toStdString();
  // Just under the title bar the white veil lightens the picture; at the
  // foot of the header it has faded out.
  const QColor veiled = pixel(window, {150, 30});
  EXPECT_GT(veiled.green(), 60);
  // At y 108, just above the foot of the 110-pixel header, the veil has faded, so the pixel is
  // near the bare red, with a slightly wider tolerance of 16.
  EXPECT_TRUE(near(pixel(window, {3, 108}), QColor(200, 0, 0), 16));
  // Inside the panel: the picture under white at 130 of 255.
  const QColor panel = pixel(window, {150, 180});
  EXPECT_NEAR(panel.green(), 130, 12);
  // White at alpha 130 over red 200 gives 200 + 55 × 130 / 255 = 228 red, and green 0 + 255 × 130
  // / 255 = 130.
  EXPECT_NEAR(panel.red(), 200 + (255 - 200) * 130 / 255, 12);

  decorator.set_panels(false, 130);
  // Turning panels off takes effect without decorating again.
  EXPECT_TRUE(near(pixel(window, {150, 180}), QColor(200, 0, 0)));
}

TEST_F(WindowDecoratorTest, ThemeIsSharedByEveryDecoratorAndWindow) {
  WindowDecorator login_decorator(theme);
  WindowDecorator registration_decorator(theme);
  QWidget other;
  other.resize(200, 200);

  login_decorator.set_theme(jpeg_of(QColor(200, 0, 0)), account_theme_colour, true);
  login_decorator.set_panels(false, 130);
  login_decorator.decorate(&window, 110);
  registration_decorator.decorate(&other, 110);
  window.show();
  other.show();
  // The second window was decorated by another decorator, yet shows the picture set through the
  // first one, because both share the theme.
  EXPECT_TRUE(near(pixel(other, {100, 150}), QColor(200, 0, 0)));

  QSignalSpy changed(&theme, &DecoratorTheme::changed);
  registration_decorator.set_theme(jpeg_of(QColor(0, 0, 200)), account_theme_colour, true);
  EXPECT_EQ(changed.count(), 1);
  // A theme set through the second decorator repaints the window decorated by the first.
  EXPECT_TRUE(near(pixel(window, {100, 150}), QColor(0, 0, 200)));
  // Windows are listed in the order they were decorated.
  EXPECT_EQ(theme.windows(), (QList<QWidget*>{&window, &other}));
}

TEST_F(WindowDecoratorTest, DecoratingAgainUpdatesInsteadOfStacking) {
  WindowDecorator decorator(theme);
  decorator.decorate(&window, 10);  // raised to the title bar's height
  decorator.decorate(&window, 110);
  // A second decorate call leaves one caption and one theme entry instead of adding another set.
  EXPECT_EQ(window.findChildren<QLabel*>("decoration_caption").size(), 1);
  EXPECT_EQ(theme.windows().size(), 1);
}

TEST_F(WindowDecoratorTest, UndecodablePictureFallsBackToThemeColour) {
  WindowDecorator decorator(theme);
  decorator.set_theme(QByteArray("not a jpeg"), QColor(0x51, 0xAE, 0x51), true);
  decorator.set_panels(false, 0);
  decorator.decorate(&window, 30);
  window.show();
  EXPECT_TRUE(theme.picture().isNull());
  // The bytes do not decode, so the picture stays null and the window is filled with a colour
  // brighter than the given (81, 174, 81); panels are off, so no white is laid over it.
  EXPECT_TRUE(near(pixel(window, {100, 150}), QColor(142, 255, 142))) << "the theme colour, lighter";
}

TEST_F(WindowDecoratorTest, ForgetsDestroyedWindows) {
  WindowDecorator decorator(theme);
  {
    QWidget gone;
    // The widget is destroyed at the end of this block, after which the theme's list must no
    // longer hold it.
    decorator.decorate(&gone, 110);
  }
  decorator.decorate(&window, 110);
  EXPECT_EQ(theme.windows(), QList<QWidget*>{&window});
  decorator.set_theme(jpeg_of(Qt::green), account_theme_colour, true);  // nothing dangling to repaint
}

}  // namespace
}  // namespace plandesk
