#include "ui/look.h"

#include <QStringList>

namespace plandesk {

QFont cjk_font(double point_size, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("PingFang SC"),
                    QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("SimSun")});
  font.setPointSizeF(point_size);
  font.setBold(bold);
  return font;
}

}  // namespace plandesk
