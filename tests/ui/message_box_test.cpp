// The real question box: its buttons, its default and the answer it gives
// back, driven the way a user would.

#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "support/eventually.h"

namespace plandesk {
namespace {

QMessageBox* open_question(QWidget& parent) {
  return parent.findChild<QMessageBox*>(QStringLiteral("question_box"));
}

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
  QtMessageBox messages;
  for (const auto& c : cases) {
    QWidget parent;
    parent.show();
    std::optional<bool> answer;
    messages.confirm(&parent, QStringLiteral("<b>确定清空吗？</b>"),
                     [&](bool accepted) { answer = accepted; });
    QMessageBox* box = open_question(parent);
    ASSERT_NE(box, nullptr) << c.what;
    EXPECT_FALSE(answer.has_value()) << "no answer before the user gives one";
    EXPECT_EQ(box->text(), "<b>确定清空吗？</b>");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), "取消");
    ASSERT_EVENTUALLY_TRUE(box->isVisible());
    c.answer(*box);
    ASSERT_EVENTUALLY_TRUE(answer.has_value());
    EXPECT_EQ(*answer, c.accepted) << c.what;
    ASSERT_EVENTUALLY_TRUE(open_question(parent) == nullptr);  // deleted once answered
  }
}

TEST(QtMessageBoxQuestion, ABoxClosedWithItsWindowAnswersNothing) {
  QtMessageBox messages;
  bool called = false;
  {
    auto parent = std::make_unique<QWidget>();
    parent->show();
    messages.confirm(parent.get(), QStringLiteral("确定吗？"), [&](bool) { called = true; });
    ASSERT_NE(open_question(*parent), nullptr);
  }
  QCoreApplication::processEvents();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace plandesk
