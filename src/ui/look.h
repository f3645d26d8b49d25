#pragma once
// The program's own look beside the skin (resources/skin.qss, the one style
// sheet): fonts with CJK fallbacks, and the colours of what is painted by
// hand or shown before the skin is attached, which no style sheet reaches.

#include <QColor>
#include <QFont>

namespace plandesk {

// A font whose family list falls back through the common CJK faces of the
// platforms the client runs on, so Chinese texts never show as boxes.
QFont cjk_font(double point_size, bool bold = false);

enum class ColourRole {
  decorator_theme,   // a decorated window's frame and caption until a theme is set
  decorator_veil,    // the light veil over the top of a decorated window
  decorator_panel,   // the panel behind a decorated window's controls (alpha by theme)
  title_hover_text,  // a title bar button's sign under the mouse
  chart_background,
  chart_text,
  chart_grid,
  chart_hit,  // red, as Chinese lottery pages mark a win
  chart_miss,
  chart_rate,
  chart_expected,
};

QColor colour(ColourRole role);

}  // namespace plandesk
