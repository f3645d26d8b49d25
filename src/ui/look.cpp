/*
 * Builds the fonts and colours the program paints with by hand: one font whose family list falls
 * through several CJK faces, and one fixed colour per ColourRole, chosen by a switch.
 */
#include "ui/look.h"

#include <QStringList>

namespace plandesk {

QFont cjk_font(double point_size, bool bold) {
  QFont font;
  // Families are tried in order for each glyph and ones not installed are skipped, so the list's
  // order decides which face wins where several exist.
  font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("PingFang SC"),
                    QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("SimSun")});
  font.setPointSizeF(point_size);
  font.setBold(bold);
  return font;
}

QColor colour(ColourRole role) {
  switch (role) {
    case ColourRole::decorator_theme:
      return {0x22, 0xca, 0xdd};
    case ColourRole::decorator_veil:
      // The fourth value is alpha, so what lies under the veil shows through.
      return {255, 255, 255, 150};
    case ColourRole::decorator_panel:
    case ColourRole::title_hover_text:
    case ColourRole::chart_background:
      return Qt::white;
    case ColourRole::chart_text:
      return {0x33, 0x3d, 0x47};
    case ColourRole::chart_grid:
      return {0xdd, 0xe3, 0xea};
    case ColourRole::chart_hit:
      return {0xd9, 0x3a, 0x3a};
    case ColourRole::chart_miss:
      return {0x9a, 0xa5, 0xb1};
    case ColourRole::chart_rate:
      return {0x1f, 0x6f, 0xc5};
    case ColourRole::chart_expected:
      return {0xe0, 0x8a, 0x1e};
  }
  // Reached only for a value outside the enum; it gives an invalid QColor.
  return {};
}

}  // namespace plandesk
