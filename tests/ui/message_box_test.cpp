// The real question box: its buttons, its default and the answer it gives
// back, driven the way a user would.

#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "support/eventually.h"

namespace plandesk {
namespace {

// Finds the question box by object name among the parent's children; this gives nullptr once the
// box has been deleted.
QMessageBox* open_question(QWidget& parent) {
  return parent.findChild<QMessageBox*>(QStringLiteral("question_box"));
}

// Each way of answering runs against a fresh parent, so a box left over from one case cannot be
// found in the next.
TEST(QtMessageBoxQuestion, AnswersOnlyWhenTheUserChoosesToConfirm) {
  struct Case {
    const char* what;
    std::function<void(QMessageBox&)> answer;
    bool accepted;
  } cases[] = {
      {"click 确定",
       [](QMessageBox& box) {
         QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("确定")), Qt::LeftButton);
       },
       true},
      {"click 取消",
       [](QMessageBox& box) {
         QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("取消")), Qt::LeftButton);
       },
       false},
      {"Enter takes the default", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
      {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
      {"close box", [](QMessageBox& box) { box.close(); }, false},
  };
  // One QtMessageBox serves every case, so it must be able to open a new box after an earlier one
  // has been answered.
  QtMessageBox messages;
  for (const auto& c : cases) {
    QWidget parent;
    parent.show();
    std::optional<bool> answer;
    messages.confirm(&parent, QStringLiteral("<b>确定清空吗？</b>"),
                     [&](bool accepted) { answer = accepted; });
    QMessageBox* box = open_question(parent);
    ASSERT_NE(box, nullptr) << c.what;
    // confirm returns while the box is still open; the answer only ever arrives through the
    // callback.
    EXPECT_FALSE(answer.has_value()) << "no answer before the user gives one";
    EXPECT_EQ(box->text(), "<b>确定清空吗？</b>");
    // text() still holds the <b> tags and the format is plain text, so the markup shows as written
    // and is not rendered.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    ASSERT_NE(box->defaultButton(), nullptr);
    // Because 取消 is the default, pressing Enter declines, which the third case expects.
    EXPECT_EQ(box->defaultButton()->text(), "取消");
    // The box may become visible only after confirm returns, so the test waits for it before
    // sending any click or key.
    ASSERT_EVENTUALLY_TRUE(box->isVisible());
    c.answer(*box);
    ASSERT_EVENTUALLY_TRUE(answer.has_value());
    EXPECT_EQ(*answer, c.accepted) << c.what;
    // After the answer the box is deleted, not just hidden, so it no longer turns up as a child of
    // the parent.
    ASSERT_EVENTUALLY_TRUE(open_question(parent) == nullptr);  // deleted once answered
  }
}

// However short its text, a box is wide enough for its whole title beside
// what a system title bar puts there too: the window's icon and its
// buttons, some 120 pixels on Windows.
TEST(QtMessageBox, LeavesRoomForItsWholeTitle) {
  struct Case {
    const char* what;
    std::function<void(MessageBox&, QWidget&)> open;
    const char* name;
  };
  const Case cases[] = {
      {"short note", [](MessageBox& m, QWidget& p) { m.show(&p, MessageIcon::none, QStringLiteral("好")); },
       "message_box"},
      {"note with icon",
       [](MessageBox& m, QWidget& p) { m.show(&p, MessageIcon::information, QStringLiteral("绑定失败！")); },
       "message_box"},
      {"empty note", [](MessageBox& m, QWidget& p) { m.show(&p, MessageIcon::warning, QString()); },
       "message_box"},
      {"question", [](MessageBox& m, QWidget& p) { m.confirm(&p, QStringLiteral("清空？"), [](bool) {}); },
       "question_box"},
  };
  constexpr int title_bar_parts = 120;
  QtMessageBox messages;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget parent;
    parent.show();
    c.open(messages, parent);
    // Notes are named "message_box" and questions "question_box", so each case looks the box up by
    // its own name.
    auto* box = parent.findChild<QMessageBox*>(QString::fromUtf8(c.name));
    ASSERT_NE(box, nullptr);
    ASSERT_EVENTUALLY_TRUE(box->isVisible());
    const QString title = box->windowTitle();
    ASSERT_FALSE(title.isEmpty());
    // Both the title-bar font and the box's own font are measured and the wider result is kept, so
    // the check holds whichever of the two draws the title.
    const int title_width =
        std::max(QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title),
                 box->fontMetrics().horizontalAdvance(title));
    EXPECT_GE(box->width(), title_width + title_bar_parts);
  }
}

// The parent is destroyed at the end of the inner scope and takes the open box with it, never
// answered.
TEST(QtMessageBoxQuestion, ABoxClosedWithItsWindowAnswersNothing) {
  QtMessageBox messages;
  bool called = false;
  {
    auto parent = std::make_unique<QWidget>();
    parent->show();
    messages.confirm(parent.get(), QStringLiteral("确定吗？"), [&](bool) { called = true; });
    ASSERT_NE(open_question(*parent), nullptr);
  }
  // Processing the pending events gives any delayed call to the callback its chance to run; it
  // must not run.
  QCoreApplication::processEvents();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace plandesk
