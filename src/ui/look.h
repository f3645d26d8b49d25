#pragma once
// The program's own look beside the skin (resources/skin.qss, the one style
// sheet): fonts with CJK fallbacks and the colour of the drawn numbers.

#include <QColor>
#include <QFont>

namespace plandesk {

// A font whose family list falls back through the common CJK faces of the
// platforms the client runs on, so Chinese texts never show as boxes.
QFont cjk_font(double point_size, bool bold = false);

namespace colours {
inline const QColor accent{0xe8, 0x4a, 0x3c};  // the drawn numbers
}  // namespace colours

}  // namespace plandesk
