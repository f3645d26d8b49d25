#pragma once
// What screen readers see of a TextLinesView: the text interface over its
// lines (characters, lines, caret, selection, geometry), and the events the
// view sends when its caret, selection or text change. Offsets count the
// UTF-16 units of the lines joined with "\n"; they are learnt from the text
// only as far as a question reaches (TextOffsets), and only while a screen
// reader listens.

#include <QAccessible>
#include <QAccessibleWidget>
#include <cstdint>
#include <memory>

#include "ui/text_offsets.h"
#include "ui/text_selection.h"

namespace plandesk {

class TextLines;
class TextLinesView;

class TextLinesViewAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TextLinesViewAccessible(TextLinesView* view);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;

  void selection(int selection_index, int* start_offset, int* end_offset) const override;
  int selectionCount() const override;
  void addSelection(int start_offset, int end_offset) override;
  void removeSelection(int selection_index) override;
  void setSelection(int selection_index, int start_offset, int end_offset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int start_offset, int end_offset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                           int* end_offset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                          int* end_offset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                       int* end_offset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int start_index, int end_index) override;
  QString attributes(int offset, int* start_offset, int* end_offset) const override;

  using QAccessibleWidget::text;

  // Offsets of the view's current text (0 without one).
  int offset_of(TextPosition position) const;
  TextPosition position_of(int offset) const;

  // Where the view's events go: to the platform's screen reader bridge, or,
  // where a platform has none (offscreen), to whatever listens in its place.
  using EventSink = void (*)(QAccessibleEvent*);
  void send_events_to(EventSink sink) { sink_ = sink; }
  void send(QAccessibleEvent& event) const { sink_(&event); }

 private:
  TextLinesView* view() const;
  // The offsets of the view's text, begun anew when the text was replaced;
  // null without a text.
  TextOffsets* offsets() const;
  enum class Side { before, at, after };
  QString text_near(int offset, QAccessible::TextBoundaryType boundary, Side side, int* start_offset,
                    int* end_offset) const;

  mutable std::weak_ptr<const TextLines> indexed_;
  mutable std::unique_ptr<TextOffsets> offsets_;
  EventSink sink_ = QAccessible::updateAccessibility;
};

// Sends a view's changes to screen readers. Each view holds one; it watches
// whether accessibility is switched on, so a view without a listener does no
// offset arithmetic at all.
class TextLinesViewAnnouncer final : public QAccessible::ActivationObserver {
 public:
  explicit TextLinesViewAnnouncer(TextLinesView& view);
  ~TextLinesViewAnnouncer() override;
  TextLinesViewAnnouncer(const TextLinesViewAnnouncer&) = delete;
  TextLinesViewAnnouncer& operator=(const TextLinesViewAnnouncer&) = delete;

  void accessibilityActiveChanged(bool active) override { active_ = active; }

  // After the caret or the selection may have moved from `before`.
  void selection_changed(const TextSelection& before);
  // After the text was replaced; `old_lines` is the text shown before.
  void text_replaced(const std::shared_ptr<const TextLines>& old_lines, const TextSelection& before);

 private:
  bool listened_to() const { return active_ || QAccessible::isActive(); }
  TextLinesViewAccessible* accessible() const;

  TextLinesView& view_;
  bool active_ = false;
};

}  // namespace plandesk
