// The carried pictures and the skin.

#include "ui/look.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>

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

}  // namespace
}  // namespace plandesk
