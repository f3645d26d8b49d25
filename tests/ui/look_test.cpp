// The carried pictures and the skin.

#include "ui/look.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRect>

#include "ui/pictures.h"
#include "ui/skin.h"

namespace plandesk {
namespace {

TEST(Pictures, AreJpegsOfTheirWindowsSize) {
  EXPECT_EQ(QImage::fromData(login_picture(), "JPG").size(), QSize(500, 340));
  EXPECT_EQ(QImage::fromData(registration_picture(), "JPG").size(), QSize(395, 346));
}

QStringList style_warnings;

void keep_style_warnings(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (text.contains("style", Qt::CaseInsensitive)) style_warnings.append(text);
}

TEST(Skin, AttachesAStyleSheetQtCanParse) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  ASSERT_TRUE(app->styleSheet().isEmpty());
  const auto previous = qInstallMessageHandler(keep_style_warnings);
  attach_skin(*app);
  QPushButton button("注册");
  button.show();
  button.grab();
  qInstallMessageHandler(previous);
  EXPECT_FALSE(app->styleSheet().isEmpty());
  EXPECT_TRUE(style_warnings.isEmpty()) << style_warnings.join("\n").toStdString();
  app->setStyleSheet(QString());
}

// Whether any pixel of the label, drawn under the skin, is `wanted`: the
// skin's selectors must reach the labels that carry their role or name.
bool painted_with(QLabel& label, const QColor& wanted) {
  label.resize(120, 60);
  label.show();
  const QImage image = label.grab().toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).rgb() == wanted.rgb()) return true;
  return false;
}

TEST(Skin, ColoursTheLabelsNamedForIt) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  attach_skin(*app);
  struct Case {
    const char* role;         // nullptr: none
    const char* object_name;  // nullptr: none
    QColor colour;
  } cases[] = {
      {"drawn_numbers", nullptr, QColor(0xe8, 0x4a, 0x3c)},
      {"hint", nullptr, QColor(0x5b, 0x6b, 0x7c)},
      {"done", nullptr, QColor(0x1d, 0x7a, 0x3a)},
      {"problem", nullptr, QColor(0xb3, 0x26, 0x1e)},  // the status line's notices
      {nullptr, "提醒栏", QColor(0xff, 0xf7, 0xd6)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role ? c.role : c.object_name);
    QLabel label(QStringLiteral("█ 8"));
    label.setFont(cjk_font(28, true));
    EXPECT_FALSE(painted_with(label, c.colour)) << "not without its role";
    QLabel marked(QStringLiteral("█ 8"));
    marked.setFont(cjk_font(28, true));
    if (c.role) marked.setProperty("role", QString::fromUtf8(c.role));
    if (c.object_name) marked.setObjectName(QString::fromUtf8(c.object_name));
    EXPECT_TRUE(painted_with(marked, c.colour));
  }
  app->setStyleSheet(QString());
}

// The box as drawn onto an image of `ratio` device pixels to a pixel.
QImage drawn(QCheckBox& box, double ratio) {
  QImage image((QSizeF(box.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  box.render(&image);
  return image;
}

// The pixels framed by the indicator's border, found as the bounding box of
// the border's colour, without the border itself.
QRect inside_indicator(const QImage& image, const QColor& border) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).rgb() == border.rgb()) box |= QRect(x, y, 1, 1);
  const int edge = qRound(image.devicePixelRatio());
  return box.adjusted(edge, edge, -edge, -edge);
}

// The pixels of `area` nearer in colour to `wanted` than to `other`: the
// edges of a smoothed tick count for the colour they are mostly of.
int count_near(const QImage& image, const QRect& area, const QColor& wanted, const QColor& other) {
  const auto distance = [](const QColor& a, const QColor& b) {
    const int r = a.red() - b.red(), g = a.green() - b.green(), bl = a.blue() - b.blue();
    return r * r + g * g + bl * bl;
  };
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (distance(pixel, wanted) < distance(pixel, other)) ++count;
    }
  return count;
}

TEST(Skin, TicksACheckedBoxAtEveryPixelRatio) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  attach_skin(*app);
  const QColor border(0x51, 0xae, 0x51);  // also the checked fill
  const QColor background = Qt::white;    // of an unchecked box
  for (const double ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    QCheckBox box;  // no caption: nothing but the indicator is drawn
    box.resize(box.sizeHint());
    box.show();

    const QImage unchecked = drawn(box, ratio);
    const QRect unchecked_inside = inside_indicator(unchecked, border);
    ASSERT_FALSE(unchecked_inside.isEmpty());
    const int area = unchecked_inside.width() * unchecked_inside.height();
    // Empty, but for the rounded corners of its border.
    EXPECT_LT(count_near(unchecked, unchecked_inside, border, background), area / 10);

    box.setChecked(true);
    const QImage checked = drawn(box, ratio);
    const QRect inside = inside_indicator(checked, border);
    ASSERT_EQ(inside, unchecked_inside) << "checking moved the indicator";
    // Filled, with a tick of the unchecked box's colour across it: neither
    // an empty box nor a solid square.
    EXPECT_GT(count_near(checked, inside, border, background), area / 2);
    EXPECT_GT(count_near(checked, inside, background, border), area / 10);
    // The tick runs from the left half of the box into the right half.
    const QRect left_half(inside.left(), inside.top(), inside.width() / 2, inside.height());
    const QRect right_half(left_half.right() + 1, inside.top(), inside.width() - left_half.width(),
                           inside.height());
    EXPECT_GT(count_near(checked, left_half, background, border), 0);
    EXPECT_GT(count_near(checked, right_half, background, border), 0);
  }
  app->setStyleSheet(QString());
}

}  // namespace
}  // namespace plandesk
