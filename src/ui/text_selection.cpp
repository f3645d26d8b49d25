/*
 * Holds the position and word arithmetic of a selection over one QString line, with columns in
 * UTF-16 units. class_of sorts code points into space, word, CJK, mark and other. run_start and
 * run_end widen a run of one class outward, and word_at and the word steps are built on them.
 * Grapheme steps come from QTextBoundaryFinder. text_between reads the whole lines between two
 * positions in one bulk append.
 */
#include "ui/text_selection.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <limits>
#include <string>

#include "ui/text_lines.h"

namespace plandesk {
namespace {

enum class CharClass { space, word, cjk, other, mark };

// The checks run in order, so white space wins over everything and a Han or Kana letter is cjk
// rather than word; the underscore counts as word and other punctuation as other.
CharClass class_of(char32_t code_point) {
  if (QChar::isSpace(code_point)) return CharClass::space;
  switch (QChar::category(code_point)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
      return CharClass::mark;
    default:
      break;
  }
  switch (QChar::script(code_point)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
      return CharClass::cjk;
    default:
      break;
  }
  if (QChar::isLetterOrNumber(code_point) || code_point == U'_') return CharClass::word;
  return CharClass::other;
}

struct CodePoint {
  char32_t value;
  qsizetype width;  // in UTF-16 units
};

// A high surrogate followed by a low one is read as one code point of width 2; a lone surrogate is
// returned as itself with width 1.
CodePoint code_point_at(const QString& text, qsizetype index) {
  const QChar c = text[index];
  if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
    return {QChar::surrogateToUcs4(c, text[index + 1]), 2};
  }
  return {c.unicode(), 1};
}

// The mirror of code_point_at, reading leftward; `index` must be at least 1.
CodePoint code_point_before(const QString& text, qsizetype index) {
  const QChar c = text[index - 1];
  if (c.isLowSurrogate() && index >= 2 && text[index - 2].isHighSurrogate()) {
    return {QChar::surrogateToUcs4(text[index - 2], c), 2};
  }
  return {c.unicode(), 1};
}

// A combining mark belongs to the run of the character it sits on.
bool joins(CharClass run, CharClass next) {
  return next == run || next == CharClass::mark;
}

// Returns `from` unchanged when the code point there does not join the run.
qsizetype run_end(const QString& text, qsizetype from, CharClass run) {
  while (from < text.size()) {
    const auto cp = code_point_at(text, from);
    if (!joins(run, class_of(cp.value))) break;
    from += cp.width;
  }
  return from;
}

qsizetype run_start(const QString& text, qsizetype from, CharClass run) {
  while (from > 0) {
    const auto cp = code_point_before(text, from);
    if (!joins(run, class_of(cp.value))) break;
    from -= cp.width;
  }
  return from;
}

}  // namespace

std::optional<SelectedColumns> selected_columns(const TextSelection& selection, std::size_t line,
                                                qsizetype line_length) {
  if (selection.empty()) return std::nullopt;
  const auto start = selection.start();
  const auto end = selection.end();
  if (line < start.line || line > end.line) return std::nullopt;
  SelectedColumns columns;
  columns.first = line == start.line ? std::min(start.column, line_length) : 0;
  columns.last = line == end.line ? std::min(end.column, line_length) : line_length;
  columns.through_line_end = line < end.line;
  if (columns.first >= columns.last && !columns.through_line_end) return std::nullopt;
  return columns;
}

QString line_text(const TextLines& lines, std::size_t index) {
  if (index >= lines.line_count()) return {};
  return QString::fromStdString(lines.line(index));
}

TextPosition end_of_text(const TextLines& lines) {
  const auto count = lines.line_count();
  if (count == 0) return {};
  return {count - 1, line_text(lines, count - 1).size()};
}

// A column between the halves of a surrogate pair moves left onto the pair's start.
TextPosition clamp_position(const TextLines& lines, TextPosition position) {
  const auto count = lines.line_count();
  if (count == 0) return {};
  position.line = std::min(position.line, count - 1);
  const auto text = line_text(lines, position.line);
  position.column = std::clamp<qsizetype>(position.column, 0, text.size());
  if (position.column > 0 && position.column < text.size() && text[position.column].isLowSurrogate() &&
      text[position.column - 1].isHighSurrogate()) {
    --position.column;
  }
  return position;
}

// A start past the last line yields nothing, while an end past the last line becomes the end of
// the last line. For lines "abcd", "ef" and "gh", going from (0,2) to (2,1) gives "cd\nef\ng".
QString text_between(const TextLines& lines, TextPosition start, TextPosition end) {
  const auto count = lines.line_count();
  if (count == 0 || !(start < end) || start.line >= count) return {};
  if (end.line >= count) end = {count - 1, std::numeric_limits<qsizetype>::max()};
  const auto first_line = line_text(lines, start.line);
  if (start.line == end.line) {
    return first_line.mid(start.column, std::min(end.column, first_line.size()) - start.column);
  }
  std::string between;
  // Each middle line arrives followed by "\n", the layout read_lengths also relies on, so the end
  // line's text follows directly.
  lines.append_lines(start.line + 1, end.line, between, "\n");
  QString text = first_line.mid(start.column);
  text += u'\n';
  text += QString::fromStdString(between);
  text += line_text(lines, end.line).left(end.column);
  return text;
}

// A finder that finds no further boundary returns -1, which is taken as the line's end.
qsizetype next_column(const QString& line, qsizetype column) {
  if (column >= line.size()) return line.size();
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
  finder.setPosition(column);
  const auto next = finder.toNextBoundary();
  return next < 0 ? line.size() : next;
}

qsizetype previous_column(const QString& line, qsizetype column) {
  if (column <= 0) return 0;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
  finder.setPosition(std::min(column, line.size()));
  const auto previous = finder.toPreviousBoundary();
  return previous < 0 ? 0 : previous;
}

// At the line's end the character to the left is the one classified. For "e" + U+0301 + "x", a
// click on the mark at column 1 steps back onto "e", and the range is {0, 3}.
ColumnRange word_at(const QString& line, qsizetype column) {
  if (line.isEmpty()) return {};
  column = std::clamp<qsizetype>(column, 0, line.size());
  qsizetype at = column;
  if (at == line.size()) at -= code_point_before(line, at).width;
  if (at > 0 && line[at].isLowSurrogate() && line[at - 1].isHighSurrogate()) --at;
  auto run = class_of(code_point_at(line, at).value);
  // A click on a combining mark selects the word of the character it sits on.
  if (run == CharClass::mark && at > 0) {
    at = run_start(line, at, CharClass::mark);
    if (at > 0) at -= code_point_before(line, at).width;
    run = class_of(code_point_at(line, at).value);
  }
  return {run_start(line, at, run), run_end(line, at, run)};
}

// In "foo  bar", a step from 0 passes "foo" and both spaces to land at 5, and a step from 3 skips
// only the spaces.
qsizetype next_word_column(const QString& line, qsizetype column) {
  if (column >= line.size()) return line.size();
  const auto run = class_of(code_point_at(line, column).value);
  if (run != CharClass::space) column = run_end(line, column, run);
  return run_end(line, column, CharClass::space);
}

// Skips the spaces to the left first, then the run before them; in "foo  bar", a step from 5
// returns 0.
qsizetype previous_word_column(const QString& line, qsizetype column) {
  column = std::min(column, line.size());
  column = run_start(line, column, CharClass::space);
  if (column == 0) return 0;
  const auto run = class_of(code_point_before(line, column).value);
  return run_start(line, column, run);
}

}  // namespace plandesk
