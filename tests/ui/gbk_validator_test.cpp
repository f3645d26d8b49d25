/*
 * Checks GbkValidator, which limits a text to a number of GBK bytes and, in digits mode, to ASCII
 * digits only. validate() is called directly first; then typing and pasting into a real QLineEdit
 * show that input running past the limit is cut at whole characters, and the text around the
 * cursor is kept.
 */
#include "ui/gbk_validator.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "support/typing.h"

namespace plandesk {
namespace {

// In GBK a Chinese character takes two bytes and an ASCII letter one, so "中文a" is 5 bytes and
// passes a limit of 5, while "中文ab" is 6 and fails.
TEST(GbkValidator, CountsGbkBytesAndDigits) {
  struct Case {
    int max;
    GbkValidator::Kind kind;
    const char* text;
    bool accepted;
  } cases[] = {
      {5, GbkValidator::Kind::any_text, "", true},
      {5, GbkValidator::Kind::any_text, "abcde", true},
      {5, GbkValidator::Kind::any_text, "abcdef", false},
      {5, GbkValidator::Kind::any_text, "中文a", true},
      {5, GbkValidator::Kind::any_text, "中文ab", false},
      {4, GbkValidator::Kind::any_text, "中文", true},
      {20, GbkValidator::Kind::digits, "12345678901234567890", true},
      {20, GbkValidator::Kind::digits, "123456789012345678901", false},
      {20, GbkValidator::Kind::digits, "12a", false},
      {20, GbkValidator::Kind::digits, "-1", false},
      {20, GbkValidator::Kind::digits, "１２", false},  // full-width digits are not digits here
  };
  for (const auto& c : cases) {
    GbkValidator v(c.max, c.kind);
    QString text = QString::fromUtf8(c.text);
    // validate() takes the cursor position by reference as well as the text; 0 is enough here.
    int pos = 0;
    EXPECT_EQ(v.validate(text, pos) == QValidator::Acceptable, c.accepted) << c.text;
  }
}

TEST(GbkValidator, TypingStopsAtTheLimit) {
  QLineEdit edit;
  // The validator is parented to the edit, so it is deleted along with it.
  edit.setValidator(new GbkValidator(5, GbkValidator::Kind::any_text, &edit));
  // "abc" plus the first "中" is exactly 5 bytes; the second "中" would make 7 and "x" 6, so both
  // are refused.
  testing::type_text(&edit, QString::fromUtf8("abc中中x"));
  EXPECT_EQ(edit.text(), QString::fromUtf8("abc中"));
}

// A paste that would overrun the limit keeps as much of the pasted text as
// fits, whole characters only, and the text around it, as a box with a
// length limit does.
TEST(GbkValidator, APasteIsCutAtTheLimit) {
  struct Case {
    int max;
    GbkValidator::Kind kind;
    const char* before;
    int cursor;
    const char* pasted;
    const char* after;
  } cases[] = {
      {30, GbkValidator::Kind::any_text, "", 0, "abcdefghijklmnopqrstuvwxyz0123456789",
       "abcdefghijklmnopqrstuvwxyz0123"},
      {5, GbkValidator::Kind::any_text, "", 0, "ab中文x", "ab中"},
      {4, GbkValidator::Kind::any_text, "a", 1, "中文", "a中"},
      {5, GbkValidator::Kind::any_text, "xy", 1, "123456", "x123y"},
      {5, GbkValidator::Kind::any_text, "abcde", 2, "z", "abcde"},
      {20, GbkValidator::Kind::digits, "", 0, "1234567890123456789012345", "12345678901234567890"},
      {20, GbkValidator::Kind::digits, "99", 1, "1234567890123456789012345", "91234567890123456789"},
      {20, GbkValidator::Kind::digits, "", 0, "12a4", ""},  // not digits: nothing is taken
  };
  // For example, with a limit of 4, "中文" pasted after "a" keeps "a中" (3 bytes), because "文" would
  // bring it to 5. Text that is not digits in digits mode is refused whole, not cut down to "12".
  for (const auto& c : cases) {
    QLineEdit edit;
    edit.setValidator(new GbkValidator(c.max, c.kind, &edit));
    edit.setText(QString::fromUtf8(c.before));
    edit.setCursorPosition(c.cursor);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    edit.paste();
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.after)) << c.before << " + " << c.pasted;
  }
}

}  // namespace
}  // namespace plandesk
