/*
 * Tests of the registration window, owned by a plain widget and built by reopen(), which first
 * deletes any window still alive. The checks on the typed account run in a fixed order and stop at
 * the first failure without sending a request. A passing form goes to /softregchuli1.asp, and the
 * answer is shown while the window stays open. Further tests cover Enter and Escape, the box
 * limits and closing.
 */
#include "account/registration_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "account/account_fixture.h"
#include "support/design_names.h"
#include "ui/message_box.h"
#include "ui/pictures.h"

namespace plandesk {
namespace {

namespace names = testing::design_names::registration;

using testing::control;

class RegistrationWindowTest : public testing::AccountFixture {
 protected:
  RegistrationWindowTest() { reopen(); }
  ~RegistrationWindowTest() override { delete guard.data(); }

  // Deleting through the guard does nothing for a window that already closed and deleted itself.
  void reopen() {
    delete guard.data();
    window = new RegistrationWindow(environment(), &owner);
    guard = window;
    window->show();
  }

  QLineEdit* box(const char* name) { return control<QLineEdit>(window, name); }
  QPushButton* register_button() { return control<QPushButton>(window, names::register_button); }

  // All five boxes are retyped, with the promoter code empty by default, so nothing from a
  // previous case remains.
  void fill(const QString& user, const QString& password, const QString& confirmation, const QString& qq,
            const QString& promoter = {}) {
    retype(box(names::user_name_box), user);
    retype(box(names::password_box), password);
    retype(box(names::confirmation_box), confirmation);
    retype(box(names::qq_box), qq);
    retype(box(names::promoter_code_box), promoter);
  }
  void click_register() {
    messages.shown.clear();
    QTest::mouseClick(register_button(), Qt::LeftButton);
  }

  QWidget owner;
  RegistrationWindow* window = nullptr;
  QPointer<RegistrationWindow> guard;  // the window destroys itself once it closes
};

TEST_F(RegistrationWindowTest, IsDressedWithTheRegistrationPicture) {
  EXPECT_EQ(window->size(), QSize(395, 346));
  EXPECT_EQ(theme.picture(), QImage::fromData(registration_picture()));
  EXPECT_EQ(box(names::password_box)->echoMode(), QLineEdit::Password);
  EXPECT_EQ(box(names::confirmation_box)->echoMode(), QLineEdit::Password);
}

// The user name needs more than 4 GBK bytes; "abcd" and "中文" are both 4. The password needs at
// least 6, and the confirmation must match: a shorter one and an equally long different one get
// different messages. The QQ number needs at least 6 digits, and characters GBK cannot hold come
// last.
TEST_F(RegistrationWindowTest, ChecksRunInOrderAndTheFirstFailureDecides) {
  struct Case {
    const char* user;
    const char* password;
    const char* confirmation;
    const char* qq;
    const char* message;
  } cases[] = {
      {"abcd", "", "", "", "请输入用户名，且长度大于4！"},  // 4 bytes
      {"中文", "abcdef", "abcdef", "123456", "请输入用户名，且长度大于4！"},
      {"abcde", "abcde", "abcdef", "123456", "请输入密码且长度大于5！"},
      {"abcde", "abcdef", "abcde", "123456", "请输入相同的密码！"},
      {"abcde", "abcdef", "abcdeg", "12345", "两次密码不同，请输入相同的密码！"},
      {"abcde", "abcdef", "abcdef", "12345", "请正确输入qq号码！"},
      {"abcd😀", "abcdef", "abcdef", "123456", "对不起，输入中含有无法使用的字符，请换用其他字符！"},
  };
  for (const auto& c : cases) {
    fill(c.user, c.password, c.confirmation, c.qq);
    click_register();
    EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.user << " " << c.password << " " << c.qq;
  }
  EXPECT_TRUE(server.requests().empty());
}

// The marker 注册成功 anywhere yields the success message unless 失败 is also present, in which case the
// service's words are shown. Other replies, even empty ones, are shown as they are, while a 500
// status counts as an unreachable server whatever its body.
TEST_F(RegistrationWindowTest, SendsTheTypedAccountAndShowsTheAnswer) {
  struct Case {
    std::string reply;
    QString message;
    int status = 200;
  } cases[] = {
      {"注册成功", "注册成功！"},
      {"用户名已存在，注册成功与否请查询", "注册成功！"},  // the marker anywhere decides
      {"用户名已存在", "用户名已存在"},
      // A refusal decides over the marker; the service's words are shown.
      {"注册失败：该用户名已注册成功", "注册失败：该用户名已注册成功"},
      {"", ""},
      // An error page is no answer, and a failed request has no words to show.
      {"注册成功", "对不起，服务器暂时无法连接！", 500},
  };
  for (const auto& c : cases) {
    server.reply("/softregchuli1.asp", utf8_to_gbk(c.reply), c.status);
    fill("中文名", "pass&=1", "pass&=1", "12345678", "");
    click_register();
    EXPECT_FALSE(register_button()->isEnabled());
    ASSERT_EVENTUALLY_EQ(messages.texts(), QStringList{c.message});
    EXPECT_TRUE(register_button()->isEnabled());
    EXPECT_TRUE(window->isVisible());  // stays open, boxes as they were
    EXPECT_EQ(box(names::user_name_box)->text(), "中文名");
  }
  // The user name and a password with "&" and "=" arrive unchanged. softid is not sent at all, and
  // the empty promoter code is still sent as the final tgid.
  EXPECT_EQ(received("/softregchuli1.asp", "username"), "中文名");
  EXPECT_EQ(received("/softregchuli1.asp", "password"), "pass&=1");
  EXPECT_EQ(received("/softregchuli1.asp", "QQ"), "12345678");
  EXPECT_EQ(received("/softregchuli1.asp", "tgid"), "");
  EXPECT_EQ(received("/softregchuli1.asp", "softid"), "<absent>");
  EXPECT_TRUE(server.requests().back().target.ends_with("&tgid="));
}

// Enter from a box or from the register button attempts to register, which an empty form refuses
// with the user-name message. Enter on the cancel button and Escape anywhere close the window.
// Each case reopens, because closing deletes the window.
TEST_F(RegistrationWindowTest, EnterRegistersAndEscapeCancels) {
  struct Case {
    const char* focus;
    Qt::Key key;
    bool registers;  // else it closes
  } cases[] = {
      {names::user_name_box, Qt::Key_Return, true},
      {names::promoter_code_box, Qt::Key_Enter, true},  // the keypad's Enter
      {names::register_button, Qt::Key_Return, true},
      {names::cancel_button, Qt::Key_Return, false},  // Enter clicks the button it is on
      {names::password_box, Qt::Key_Escape, false},
      {names::register_button, Qt::Key_Escape, false},
  };
  for (const auto& c : cases) {
    reopen();
    control<QWidget>(window, c.focus)->setFocus();
    messages.shown.clear();
    press(window, c.key);
    if (c.registers) {
      EXPECT_EQ(messages.texts(), QStringList{"请输入用户名，且长度大于4！"}) << c.focus;
      EXPECT_TRUE(window->isVisible()) << c.focus;
    } else {
      EXPECT_TRUE(messages.texts().isEmpty()) << c.focus;
      EXPECT_FALSE(window->isVisible()) << c.focus;
      ASSERT_EVENTUALLY_TRUE(guard.isNull());
    }
  }
}

// While the request runs, neither a second Return nor Escape acts: there is one request, the
// answer is shown and the window remains.
TEST_F(RegistrationWindowTest, WhileTheServiceAnswersEnterAndEscapeWait) {
  server.reply("/softregchuli1.asp", utf8_to_gbk("用户名已存在"));
  fill("abcde", "abcdef", "abcdef", "123456");
  press(window, Qt::Key_Return);
  EXPECT_FALSE(register_button()->isEnabled());
  press(window, Qt::Key_Return);
  press(window, Qt::Key_Escape);
  EXPECT_TRUE(window->isVisible());
  ASSERT_EVENTUALLY_EQ(messages.texts(), QStringList{"用户名已存在"});
  EXPECT_EQ(requests_to("/softregchuli1.asp"), 1u);
  EXPECT_TRUE(window->isVisible());
}

// A real message box replaces the recorder here, with the same environment parts. The refusal's
// HTML tags must appear as typed, because the label is set to plain text.
TEST_F(RegistrationWindowTest, TheServicesRefusalIsShownOnScreenAsPlainText) {
  QtMessageBox on_screen;
  delete guard.data();
  window = new RegistrationWindow({context, dir.path(), login_decorator, registration_decorator, on_screen},
                                  &owner);
  guard = window;
  window->show();
  const QString refusal = "<b>用户名</b>已存在<br>请换一个";
  server.reply("/softregchuli1.asp", utf8_to_gbk(refusal.toStdString()));
  fill("abcde", "abcdef", "abcdef", "123456");
  QTest::mouseClick(register_button(), Qt::LeftButton);
  ASSERT_EVENTUALLY_TRUE(window->findChild<QMessageBox*>() != nullptr);
  auto* label = window->findChild<QMessageBox*>()->findChild<QLabel*>("qt_msgbox_label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->text(), refusal);
}

// Pasted text is cut to the box's limit in bytes. 40 "a" keep 30, and "a" with 20 "中" keeps 1 + 14
// × 2 = 29 bytes, since a 15th "中" would reach 31. The QQ box keeps 20 digits.
TEST_F(RegistrationWindowTest, APasteLongerThanABoxIsCutAtItsLimit) {
  struct Case {
    const char* box;
    QString pasted;
    QString kept;
  } cases[] = {
      {names::user_name_box, QString(40, 'a'), QString(30, 'a')},
      {names::user_name_box, "a" + QString(20, u'中'), "a" + QString(14, u'中')},  // 29 bytes, not half a 中
      {names::qq_box, QString(25, '7'), QString(20, '7')},
  };
  for (const auto& c : cases) {
    box(c.box)->clear();
    QGuiApplication::clipboard()->setText(c.pasted);
    box(c.box)->setFocus();
    QTest::keySequence(box(c.box), QKeySequence::Paste);
    EXPECT_EQ(box(c.box)->text(), c.kept) << c.box;
  }
}

// A typed promoter code travels as the tgid parameter.
TEST_F(RegistrationWindowTest, PromoterCodeTravelsUnderTgid) {
  server.reply("/softregchuli1.asp", utf8_to_gbk("注册成功"));
  fill("abcde", "abcdef", "abcdef", "123456", "42");
  click_register();
  ASSERT_EVENTUALLY_EQ(messages.texts().size(), 1);
  EXPECT_EQ(received("/softregchuli1.asp", "tgid"), "42");
}

// Limits hold for typing too: 16 "中" keep 15, which is 30 GBK bytes. The QQ and promoter boxes
// drop all but digits and keep 20, so "12ab34" with 20 fives leaves "1234" and 16 fives.
TEST_F(RegistrationWindowTest, BoxesHoldTheirLimits) {
  struct Case {
    const char* box;
    QString typed;
    QString kept;
  } cases[] = {
      {names::user_name_box, QString(31, 'a'), QString(30, 'a')},
      {names::user_name_box, QString(16, u'中'), QString(15, u'中')},
      {names::password_box, QString(31, 'b'), QString(30, 'b')},
      {names::confirmation_box, QString(31, 'c'), QString(30, 'c')},
      {names::qq_box, "12ab34" + QString(20, '5'), "1234" + QString(16, '5')},
      {names::promoter_code_box, "x9-8 7" + QString(20, '1'), "987" + QString(17, '1')},
  };
  for (const auto& c : cases) {
    retype(box(c.box), c.typed);
    EXPECT_EQ(box(c.box)->text(), c.kept) << c.box;
  }
}

TEST_F(RegistrationWindowTest, CancelClosesTheWindow) {
  // Cancel emits closed exactly once, and the window then deletes itself.
  QSignalSpy closed(window, &RegistrationWindow::closed);
  QTest::mouseClick(control<QPushButton>(window, names::cancel_button), Qt::LeftButton);
  EXPECT_EQ(closed.count(), 1);
  ASSERT_EVENTUALLY_TRUE(guard.isNull());
}

}  // namespace
}  // namespace plandesk
