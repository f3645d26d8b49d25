// Draws the pictures of the main window (background, tab buttons, minimise
// and close buttons, program icon) and the skin's check box tick into PNG
// files, and the program icon in the sizes of the desktops' icon theme. Run
// by tools/make-pictures; its output is committed in resources/pictures/ and
// resources/icons/.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <QtMath>
#include <cstdio>
#include <functional>

#include "ui/look.h"

namespace {

// Header gradient stops; gold also marks the header's bottom edge and the underline of a pressed
// tab button.
const QColor header_dark(0x0b, 0x3a, 0x6e);
const QColor header_light(0x16, 0x7a, 0xb8);
const QColor gold(0xf5, 0xc2, 0x42);

// The program's own CJK fallbacks, smoothed for the pictures.
QFont cjk_font(double point_size, bool bold) {
  // The program's own font choice with antialiasing preferred; every text in these pictures goes
  // through it.
  QFont font = plandesk::cjk_font(point_size, bold);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QImage blank(int width, int height) {
  // Filled transparent so any pixel left unpainted stays see-through in the PNG.
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

bool save(const QImage& image, const QString& folder, const QString& name) {
  // Appends ".png"; on failure it reports the path and returns false, and callers go on saving the
  // remaining pictures.
  const auto path = QDir(folder).filePath(name + QStringLiteral(".png"));
  if (!image.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

// The round logo: a lottery ball with "彩" on it.
void draw_logo(QPainter& p, QPointF centre, double radius) {
  // The gradient's focus sits up and to the left of the centre and reaches 1.4 radii, giving the
  // ball a lit upper-left side.
  QRadialGradient ball(centre + QPointF(-radius * 0.35, -radius * 0.4), radius * 1.4);
  ball.setColorAt(0, QColor(0xff, 0xd8, 0x6b));
  ball.setColorAt(0.55, QColor(0xf0, 0x8a, 0x24));
  ball.setColorAt(1, QColor(0xc6, 0x3b, 0x1c));
  // The ring keeps its share of the ball on large icons and thins on the
  // smallest ones, where two pixels would swallow the ball.
  const double ring = radius > 29 ? radius / 14.5 : qMin(2.0, radius / 7);
  // Example: radius 26 in the header gives min(2, 3.7) = 2; a 256-pixel icon (radius 116) gives 8;
  // a 16-pixel icon (radius 7.25) gives about 1.04. At radius 29 both branches give 2, so there is
  // no jump.
  p.setPen(QPen(QColor(255, 255, 255, 200), ring));
  p.setBrush(ball);
  p.drawEllipse(centre, radius, radius);
  p.setPen(Qt::white);
  p.setFont(cjk_font(radius * 0.75, true));
  p.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
             QStringLiteral("彩"));
}

QImage background() {
  QImage image = blank(800, 565);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  // The body gradient starts at y 120, where the header ends, so the header's fill covers the part
  // above it.
  QLinearGradient body(0, 120, 0, 565);
  body.setColorAt(0, QColor(0xe4, 0xec, 0xf5));
  body.setColorAt(1, QColor(0xd3, 0xdf, 0xec));
  p.fillRect(image.rect(), body);

  QLinearGradient header(0, 0, 800, 120);
  header.setColorAt(0, header_dark);
  header.setColorAt(1, header_light);
  p.fillRect(QRect(0, 0, 800, 120), header);

  // Soft waves and rings over the header.
  p.setPen(Qt::NoPen);
  // Three bands with bases at 78, 92 and 106, each swinging 9 pixels and closed down to y 120;
  // their alphas of 14, 20 and 26 stack, so the lower header is lighter.
  for (int i = 0; i < 3; ++i) {
    QPainterPath wave;
    const double base = 78 + i * 14;
    wave.moveTo(0, base);
    for (int x = 0; x <= 800; x += 10)
      wave.lineTo(x, base + 9 * qSin((x / 800.0) * 2 * M_PI * (1.2 + 0.3 * i) + i));
    wave.lineTo(800, 120);
    wave.lineTo(0, 120);
    wave.closeSubpath();
    p.setBrush(QColor(255, 255, 255, 14 + 6 * i));
    p.drawPath(wave);
  }
  p.setBrush(Qt::NoBrush);
  // Rings of radius 40, 66, 92 and 118 around (690, 40), fading from alpha 22 to 10 as they grow.
  for (int i = 0; i < 4; ++i) {
    p.setPen(QPen(QColor(255, 255, 255, 22 - 4 * i), 2));
    p.drawEllipse(QPointF(690, 40), 40.0 + 26 * i, 40.0 + 26 * i);
  }
  p.setPen(QPen(gold, 2));
  // y 119 is the header's last pixel row.
  p.drawLine(0, 119, 800, 119);

  draw_logo(p, QPointF(46, 58), 26);
  p.setPen(Qt::white);
  p.setFont(cjk_font(19, true));
  p.drawText(QRectF(82, 26, 150, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PlanDesk"));
  p.setPen(QColor(0xd6, 0xe8, 0xf8));
  p.setFont(cjk_font(11, false));
  p.drawText(QRectF(83, 60, 150, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("彩票计划助手"));

  p.setPen(QPen(header_dark, 1));
  p.setBrush(Qt::NoBrush);
  // The half-pixel offset puts the 1-pixel border on pixel centres, so antialiasing keeps it one
  // pixel wide.
  p.drawRect(QRectF(0.5, 0.5, 799, 564));
  return image;
}

using IconPainter = std::function<void(QPainter&, QRectF)>;

// Tab icons draw with the brush tab_button sets before calling them; lines take their pen colour
// from that brush.
void icon_plans(QPainter& p, QRectF r) {
  p.setPen(Qt::NoPen);
  const double w = r.width() / 7;
  const double heights[] = {0.45, 0.7, 0.55};
  for (int i = 0; i < 3; ++i) {
    const double h = r.height() * heights[i];
    // With a 36-pixel box, w is about 5.1 and the bars start at about 2.6, 12.9 and 23.1 from the
    // left, each about 6.2 wide, with heights of 45%, 70% and 55%.
    p.drawRoundedRect(QRectF(r.left() + w * (1 + 2 * i) - w / 2, r.bottom() - h, w * 1.2, h), 2, 2);
  }
  // The pen is built from the current brush colour before the brush is cleared, so the trend line
  // matches the bars.
  QPen line(p.brush().color(), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(line);
  QPainterPath trend;
  trend.moveTo(r.left() + 2, r.top() + r.height() * 0.55);
  trend.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.3);
  trend.lineTo(r.left() + r.width() * 0.6, r.top() + r.height() * 0.42);
  trend.lineTo(r.right() - 2, r.top() + 4);
  p.setBrush(Qt::NoBrush);
  p.drawPath(trend);
}

void icon_settings(QPainter& p, QRectF r) {
  const QPointF c = r.center();
  const double outer = r.width() * 0.47, inner = r.width() * 0.36;
  QPainterPath gear;
  const int teeth = 8;
  // 32 points, four per tooth: two on the outer radius and two on the inner, which gives 8
  // flat-topped teeth.
  for (int i = 0; i < teeth * 4; ++i) {
    const double angle = (i / double(teeth * 4)) * 2 * M_PI;
    const double radius = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
    const QPointF point(c.x() + radius * qCos(angle), c.y() + radius * qSin(angle));
    if (i == 0)
      gear.moveTo(point);
    else
      gear.lineTo(point);
  }
  gear.closeSubpath();
  QPainterPath hole;
  hole.addEllipse(c, r.width() * 0.15, r.width() * 0.15);
  p.setPen(Qt::NoPen);
  // Subtracting the hole leaves the centre transparent instead of painted over.
  p.drawPath(gear.subtracted(hole));
}

void icon_account(QPainter& p, QRectF r) {
  p.setPen(Qt::NoPen);
  const QPointF c = r.center();
  p.drawEllipse(QPointF(c.x(), r.top() + r.height() * 0.3), r.width() * 0.2, r.width() * 0.2);
  QPainterPath body;
  body.moveTo(r.left() + r.width() * 0.12, r.bottom());
  // Both control points are at half height, so the shoulders rise from the bottom corners into a
  // dome.
  body.cubicTo(r.left() + r.width() * 0.12, r.top() + r.height() * 0.5, r.right() - r.width() * 0.12,
               r.top() + r.height() * 0.5, r.right() - r.width() * 0.12, r.bottom());
  body.closeSubpath();
  p.drawPath(body);
}

void icon_promotion(QPainter& p, QRectF r) {
  p.setPen(Qt::NoPen);
  QPainterPath horn;
  horn.moveTo(r.left() + r.width() * 0.08, r.top() + r.height() * 0.38);
  horn.lineTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.38);
  horn.lineTo(r.left() + r.width() * 0.62, r.top() + r.height() * 0.12);
  horn.lineTo(r.left() + r.width() * 0.62, r.top() + r.height() * 0.88);
  horn.lineTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.62);
  horn.lineTo(r.left() + r.width() * 0.08, r.top() + r.height() * 0.62);
  horn.closeSubpath();
  p.drawPath(horn);
  p.drawRect(
      QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.62, r.width() * 0.1, r.height() * 0.28));
  p.setPen(QPen(p.brush().color(), 2.6, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 2; ++i) {
    const double d = r.width() * (0.18 + 0.16 * i);
    // Arcs centred on the horn's mouth at 0.62 of the width, with radii 0.18 and 0.34 of the
    // width; angles are in sixteenths of a degree, from -40° spanning 80°.
    p.drawArc(QRectF(r.left() + r.width() * 0.62 - d, r.center().y() - d, 2 * d, 2 * d), -40 * 16, 80 * 16);
  }
}

// A pie with one slice drawn out: the share of plans that hit.
void icon_statistics(QPainter& p, QRectF r) {
  p.setPen(Qt::NoPen);
  const QRectF pie = r.adjusted(r.width() * 0.04, r.height() * 0.1, -r.width() * 0.16, -r.height() * 0.02);
  // The pie spans 250° from the top, leaving a 110° gap; the slice, -20° to 90°, fills that gap
  // but is shifted right and up.
  p.drawPie(pie, 90 * 16, 250 * 16);
  const QRectF slice = pie.translated(r.width() * 0.1, -r.height() * 0.06);
  p.drawPie(slice, -20 * 16, 110 * 16);
}

enum class State { normal, hover, down };

// Normal draws no frame; hover draws a frame with outline alpha 70 and fill 34; down uses 120 and
// 64 and adds the gold bar. Icon and caption use alpha 225 when normal and 255 otherwise.
QImage tab_button(const QString& caption, const IconPainter& icon, State state) {
  QImage image = blank(64, 84);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF frame(2, 2, 60, 80);
  if (state != State::normal) {
    p.setPen(QPen(QColor(255, 255, 255, state == State::down ? 120 : 70), 1));
    p.setBrush(QColor(255, 255, 255, state == State::down ? 64 : 34));
    p.drawRoundedRect(frame, 8, 8);
  }
  if (state == State::down) {
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawRoundedRect(QRectF(14, 78, 36, 4), 2, 2);
  }
  p.setBrush(QColor(255, 255, 255, state == State::normal ? 225 : 255));
  // The brush set above is the icon's colour, drawn in a 36x36 box above the caption.
  icon(p, QRectF(14, 10, 36, 36));
  p.setPen(QColor(255, 255, 255, state == State::normal ? 225 : 255));
  p.setFont(cjk_font(10.5, true));
  p.drawText(QRectF(0, 50, 64, 24), Qt::AlignCenter, caption);
  return image;
}

QImage caption_button(bool close, State state) {
  QImage image = blank(28, 20);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  if (state != State::normal) {
    // Close turns red on hover and darker red when pressed; minimise gets a translucent white
    // fill.
    QColor fill = close ? QColor(0xe8, 0x11, 0x23) : QColor(255, 255, 255, 60);
    if (state == State::down) fill = close ? QColor(0xb5, 0x0f, 0x1c) : QColor(255, 255, 255, 100);
    p.fillRect(image.rect(), fill);
  }
  p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
  if (close) {
    p.drawLine(QPointF(10, 6), QPointF(18, 14));
    p.drawLine(QPointF(18, 6), QPointF(10, 14));
  } else {
    p.drawLine(QPointF(9.5, 12), QPointF(18.5, 12));
  }
  return image;
}

// Drawn at each size rather than scaled, so the small ones stay sharp.
QImage program_icon(int size) {
  QImage image = blank(size, size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Radius 29/64 of the size: at 64 it is 29, which takes the small-icon ring of min(2, 4.1) = 2;
  // at 128 it is 58, giving a ring of 4.
  draw_logo(p, QPointF(size / 2.0, size / 2.0), size * 29 / 64.0);
  return image;
}

// The tick of a checked box in the skin's 12-pixel indicator, in the white
// of an unchecked box over the skin's green fill; `scale` 2 is the "@2x"
// picture Qt takes on screens of device pixel ratio 2 and more.
QImage check_tick(int scale) {
  QImage image = blank(12 * scale, 12 * scale);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Scaling lets both sizes share the same 12-unit coordinates for the tick.
  p.scale(scale, scale);
  p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPainterPath tick;
  tick.moveTo(2.5, 6.2);
  tick.lineTo(5.0, 8.8);
  tick.lineTo(9.6, 3.2);
  p.drawPath(tick);
  return image;
}

// The sizes desktops look for in the hicolor theme.
bool save_theme_icons(const QString& theme_folder) {
  bool ok = true;
  // Writing `save(...) && ok` rather than `ok && save(...)` keeps every size being written after a
  // failure.
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const auto folder = QDir(theme_folder).filePath(QStringLiteral("%1x%1/apps").arg(size));
    // mkpath's result is not checked; a folder that cannot be made shows up as a failed save.
    QDir().mkpath(folder);
    ok = save(program_icon(size), folder, QStringLiteral("plandesk")) && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Set before QGuiApplication is built, so the tool runs without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Wrong argument count exits with 2, distinct from 1 for a failed write.
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [ICON_THEME_FOLDER]\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);

  // Each save is evaluated before `&& ok`, so one failure does not stop the rest; the exit code
  // reports whether any failed.
  bool ok = save(background(), folder, QStringLiteral("background"));
  ok = save(program_icon(64), folder, QStringLiteral("program_icon")) && ok;
  // The theme icons are written only when a second folder is given.
  if (argc == 3) ok = save_theme_icons(QString::fromLocal8Bit(argv[2])) && ok;
  ok = save(check_tick(1), folder, QStringLiteral("check_tick")) && ok;
  ok = save(check_tick(2), folder, QStringLiteral("check_tick@2x")) && ok;
  struct Tab {
    const char* name;
    const char* caption;
    IconPainter icon;
  } tabs[] = {{"tab_plans", "计划", icon_plans},
              {"tab_settings", "设置", icon_settings},
              {"tab_account", "账号", icon_account},
              {"tab_promotion", "推广", icon_promotion},
              {"tab_statistics", "统计", icon_statistics}};
  const struct {
    State state;
    const char* suffix;
  } states[] = {{State::normal, "_normal"}, {State::hover, "_hover"}, {State::down, "_down"}};
  // 3 states times 5 tab buttons plus 2 caption buttons gives 21 files, each named by its base
  // name followed by the state suffix.
  for (const auto& state : states) {
    for (const auto& tab : tabs)
      ok = save(tab_button(QString::fromUtf8(tab.caption), tab.icon, state.state), folder,
                QString::fromUtf8(tab.name) + state.suffix) &&
           ok;
    ok = save(caption_button(false, state.state), folder, QStringLiteral("minimise") + state.suffix) && ok;
    ok = save(caption_button(true, state.state), folder, QStringLiteral("close") + state.suffix) && ok;
  }
  return ok ? 0 : 1;
}
