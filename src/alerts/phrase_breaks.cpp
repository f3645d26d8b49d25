/*
 * Walks the text once and puts a word joiner before each character that may not start a line.
 * Breaks are left only where may_break_between allows them. The reserve covers the worst case of a
 * joiner between every two characters.
 */
#include "alerts/phrase_breaks.h"

namespace plandesk {
namespace {

constexpr QChar word_joiner(0x2060);

bool may_break_between(const QString& text, qsizetype next) {
  const QChar before = text[next - 1];
  const QChar after = text[next];
  if (before.isHighSurrogate()) return false;  // one character in two halves
  if (before.isSpace() || after.isSpace()) return true;
  // "01,05,07" is one prediction: an ASCII mark before a digit or letter
  // joins.
  const bool joins_what_follows = before.category() == QChar::Punctuation_Open ||
                                  before.category() == QChar::Punctuation_Dash ||
                                  (before.unicode() < 0x80 && after.isLetterOrNumber());
  // In "01,05,07" the ASCII comma before a digit joins, while "：" is not ASCII and so allows a
  // break.
  if (before.isPunct() && !joins_what_follows) return true;
  return after == QChar(u'第') || QStringView(text).sliced(next).startsWith(u"下一计划");
}

}  // namespace

QString with_phrase_breaks(const QString& text) {
  QString joined;
  joined.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (i > 0 && !may_break_between(text, i)) joined += word_joiner;
    joined += text[i];
  }
  return joined;
}

}  // namespace plandesk
