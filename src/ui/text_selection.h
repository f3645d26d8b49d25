#pragma once
// The arithmetic of a selection over a TextLines text: positions, their
// order, words, grapheme steps and the text between two positions. QtCore
// only, so it is tested without painting.

#include <QString>
#include <compare>
#include <cstddef>
#include <optional>

namespace plandesk {

class TextLines;

// A place between two characters: a line and a column counted in the UTF-16
// units of that line's QString.
struct TextPosition {
  std::size_t line = 0;
  qsizetype column = 0;
  friend auto operator<=>(const TextPosition&, const TextPosition&) = default;
};

// From where the user started selecting (`anchor`) to where the selection
// ends now (`cursor`); either may come first.
struct TextSelection {
  TextPosition anchor;
  TextPosition cursor;

  bool empty() const { return anchor == cursor; }
  TextPosition start() const { return anchor < cursor ? anchor : cursor; }
  TextPosition end() const { return anchor < cursor ? cursor : anchor; }
};

// Columns [first, last) of one line inside a selection; `through_line_end`
// when the selection goes on into the next line.
struct SelectedColumns {
  qsizetype first = 0;
  qsizetype last = 0;
  bool through_line_end = false;
  friend bool operator==(const SelectedColumns&, const SelectedColumns&) = default;
};

std::optional<SelectedColumns> selected_columns(const TextSelection& selection, std::size_t line,
                                                qsizetype line_length);

// The line as a QString; empty for a line the text does not have.
QString line_text(const TextLines& lines, std::size_t index);

// The position a text has at its very end (0, 0 for an empty text).
TextPosition end_of_text(const TextLines& lines);

// `position` moved inside `lines`: onto its last line, its line's end, and
// never between the two halves of a surrogate pair.
TextPosition clamp_position(const TextLines& lines, TextPosition position);

// The text from `start` to `end`, lines joined with "\n". The whole lines
// between them are read in one `append_lines` call, so copying a large text
// does not format it line by line.
QString text_between(const TextLines& lines, TextPosition start, TextPosition end);

// The next and previous cursor place in `line`: whole grapheme clusters, so a
// surrogate pair or a letter with its accents is stepped over at once.
qsizetype next_column(const QString& line, qsizetype column);
qsizetype previous_column(const QString& line, qsizetype column);

struct ColumnRange {
  qsizetype first = 0;
  qsizetype last = 0;
  friend bool operator==(const ColumnRange&, const ColumnRange&) = default;
};

// The word at `column`: the run of characters of the same class (letters and
// digits, CJK characters, white space, punctuation and symbols) around the
// character right of `column`, or left of it at the line's end.
ColumnRange word_at(const QString& line, qsizetype column);

// Where a word-wise step from `column` ends: past the next word and the
// space after it, or back to the start of the previous word.
qsizetype next_word_column(const QString& line, qsizetype column);
qsizetype previous_word_column(const QString& line, qsizetype column);

}  // namespace plandesk
