/*
 * Tests of the password window, built by the fixture with a context whose user is demo with
 * password demo123, the saved-login file in the temporary directory and an owner widget. Every
 * check runs against the context's current password before anything is sent. A request goes to
 * /changechuli.asp, and an accepted change updates the context and, for the same user, the saved
 * login. The window stays open while a request runs and deletes itself once closed, hence the
 * QPointer guard.
 */
#include "account/password_window.h"

#include <QLineEdit>
#include <QPushButton>

#include "account/account_fixture.h"
#include "account/failing_save.h"
#include "account/saved_credentials.h"
#include "support/clipped_captions.h"
#include "support/design_names.h"
#include "ui/pictures.h"
#include "ui/skin.h"

namespace plandesk {
namespace {

namespace names = testing::design_names::password;

using testing::control;

class PasswordWindowTest : public testing::AccountFixture {
 protected:
  // The context is filled before the window is made. Tests later change context.password and the
  // window's checks follow it, so the window reads the context at each attempt.
  PasswordWindowTest() {
    context.user_name = "demo";
    context.password = "demo123";
    window = new PasswordWindow(context, dir / credentials_file_name, messages, login_decorator, &owner);
    guard = window;
    window->show();
  }
  ~PasswordWindowTest() override { delete guard.data(); }

  // Messages are cleared after typing and before the click, so texts() holds only this attempt's
  // answer.
  void change(const QString& current, const QString& new_password, const QString& confirmation) {
    retype(control<QLineEdit>(window, names::current_box), current);
    retype(control<QLineEdit>(window, names::new_box), new_password);
    retype(control<QLineEdit>(window, names::confirmation_box), confirmation);
    messages.shown.clear();
    QTest::mouseClick(button(), Qt::LeftButton);
  }
  QPushButton* button() { return control<QPushButton>(window, names::change_button); }

  QWidget owner;
  PasswordWindow* window;
  QPointer<PasswordWindow> guard;  // the window destroys itself once it closes
};

TEST_F(PasswordWindowTest, HasItsCaptionSizeAndMaskedBoxes) {
  EXPECT_EQ(window->windowTitle(), "修改密码");
  EXPECT_EQ(window->size(), QSize(223, 239));
  EXPECT_EQ(button()->text(), "修 改");
  for (const char* name : {names::current_box, names::new_box, names::confirmation_box})
    EXPECT_EQ(control<QLineEdit>(window, name)->echoMode(), QLineEdit::Password) << name;
}

TEST_F(PasswordWindowTest, WearsTheLoginLookWithEveryCaptionWhole) {
  EXPECT_EQ(theme.picture(), QImage::fromData(login_picture()));
  EXPECT_EQ(control<QLabel>(window, "decoration_caption")->text(), "修改密码");
  // In the plain look of the tests and in the program's skin.
  for (const bool skinned : {false, true}) {
    if (skinned) attach_skin(*qApp);
    delete guard.data();
    window = new PasswordWindow(context, dir / credentials_file_name, messages, login_decorator, &owner);
    guard = window;
    window->show();
    EXPECT_EQ(window->size(), QSize(223, 239));
    EXPECT_EQ(testing::clipped_captions(window).join("; ").toStdString(), "") << (skinned ? "skin" : "plain");
  }
  // Clears the application style sheet so later tests do not run under the skin.
  qApp->setStyleSheet({});
}

TEST_F(PasswordWindowTest, OpensCentredOverTheMainWindow) {
  QWidget main_window;
  // The main window spans x 200..999 and y 150..749, so its centre is (599, 449). A 223 × 239
  // window centred there has its top-left at (488, 330).
  main_window.setGeometry(200, 150, 800, 600);
  main_window.show();
  auto* centred =
      new PasswordWindow(context, dir / credentials_file_name, messages, login_decorator, &main_window);
  const QPointer<PasswordWindow> centred_guard = centred;
  centred->show();
  EXPECT_EQ(centred->size(), QSize(223, 239));
  EXPECT_EQ(centred->geometry().center(), main_window.geometry().center());
  delete centred_guard.data();
}

// Checks run in a fixed order. First, every password must be at least 6 bytes, which is checked
// even when the current one is right. Next, the current password must match the context, before
// the new password and its confirmation are compared, so "newpass1" against "newpass2" still gives
// the wrong-password message. Then the two must agree, and a character GBK cannot hold is refused
// once all else passes.
TEST_F(PasswordWindowTest, ChecksComeBeforeAnyRequest) {
  context.password = "abcde";
  struct Case {
    const char* current;
    const char* new_password;
    const char* confirmation;
    const char* message;
  } cases[] = {
      {"abcde", "newpass1", "newpass1", "对不起，密码长度至少为6个！"},  // right, but 5 bytes
      {"abcdef", "newpa", "newpass1", "对不起，密码长度至少为6个！"},
      {"abcdef", "newpass1", "newpa", "对不起，密码长度至少为6个！"},
      {"abcdef", "newpass1", "newpass2", "对不起，原密码错误！"},
      {"abcdeX", "newpass1", "newpass1", "对不起，原密码错误！"},
  };
  for (const auto& c : cases) {
    change(c.current, c.new_password, c.confirmation);
    EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.current << " " << c.new_password;
  }
  context.password = "demo123";
  change("demo123", "newpass1", "newpass2");
  EXPECT_EQ(messages.texts(), QStringList{"对不起，两次密码不一致！"});
  change("demo123", "newpass😀", "newpass😀");
  EXPECT_EQ(messages.texts(), QStringList{"对不起，输入中含有无法使用的字符，请换用其他字符！"});
  // No request was sent and the context kept its password.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(context.password, "demo123");
}

TEST_F(PasswordWindowTest, TwoChangesInOneWindowEachQuoteTheCurrentPassword) {
  server.reply("/changechuli.asp", utf8_to_gbk("修改成功"));
  change("demo123", "newpass1", "newpass1");
  EXPECT_FALSE(button()->isEnabled());
  ASSERT_EVENTUALLY_EQ(messages.texts(), QStringList{"密码修改成功！"});
  EXPECT_TRUE(button()->isEnabled());
  // The accepted change replaces the context's password, which every later check and request
  // quotes.
  EXPECT_EQ(context.password, "newpass1");
  EXPECT_EQ(received("/changechuli.asp", "oldpassword"), "demo123");

  change("demo123", "newpass2", "newpass2");  // the old password is no longer the current one
  EXPECT_EQ(messages.texts(), QStringList{"对不起，原密码错误！"});

  change("newpass1", "newpass2", "newpass2");
  ASSERT_EVENTUALLY_EQ(messages.texts(), QStringList{"密码修改成功！"});
  EXPECT_EQ(context.password, "newpass2");
  // The second request carries the user name, the then-current password as oldpassword, the new
  // password and softid 1.
  EXPECT_EQ(received("/changechuli.asp", "username"), "demo");
  EXPECT_EQ(received("/changechuli.asp", "oldpassword"), "newpass1");
  EXPECT_EQ(received("/changechuli.asp", "password"), "newpass2");
  EXPECT_EQ(received("/changechuli.asp", "softid"), "1");
  EXPECT_TRUE(window->isVisible());
}

TEST_F(PasswordWindowTest, RefusedChangeLeavesEverythingAsItWas) {
  ASSERT_TRUE(save_credentials(dir / credentials_file_name, {"demo", "demo123"}).ok);
  // A refusal wins over the "成功" that a refusal may itself contain.
  for (const std::string reply :
       {"", "失败", "fail", "原密码错误，修改不成功", "修改成功？失败", "成功 错误"}) {
    // Each reply either lacks 成功 or holds it beside 失败 or 错误, and each one is taken as a refusal.
    server.reply("/changechuli.asp", utf8_to_gbk(reply));
    change("demo123", "newpass1", "newpass1");
    ASSERT_EVENTUALLY_EQ(messages.texts(), QStringList{"密码修改失败！"});
    EXPECT_EQ(context.password, "demo123");
  }
  // After every refusal the saved login still holds demo123.
  EXPECT_EQ(read_saved_credentials(dir / credentials_file_name).password, "demo123");
}

TEST_F(PasswordWindowTest, SavedLoginOfTheSameUserFollowsTheChange) {
  server.reply("/changechuli.asp", utf8_to_gbk("成功"));
  struct Case {
    const char* saved_user;
    const char* saved_password_after;
  } cases[] = {{"demo", "changed1"}, {"someone", "demo123"}};
  for (const auto& c : cases) {
    // The context is reset each round, since the first round's success changed it.
    context.password = "demo123";
    ASSERT_TRUE(save_credentials(dir / credentials_file_name, {c.saved_user, "demo123"}).ok);
    change("demo123", "changed1", "changed1");
    ASSERT_EVENTUALLY_EQ(messages.texts().size(), 1);
    // Only a saved login of the same user, demo, follows the change; another user's saved password
    // stays demo123.
    EXPECT_EQ(read_saved_credentials(dir / credentials_file_name).password, c.saved_password_after)
        << c.saved_user;
  }
}

// The service took the new password, but the saved login still holds the
// old one: the user is told both, so the next start's refused login is no
// surprise.
TEST_F(PasswordWindowTest, ASavedLoginThatCannotBeUpdatedIsTold) {
  ASSERT_TRUE(save_credentials(dir / credentials_file_name, {"demo", "demo123"}).ok);
  server.reply("/changechuli.asp", utf8_to_gbk("成功"));
  {
    // While this object lives, saving the file fails. It is released only after the answer is
    // shown, so the save attempt falls within its lifetime.
    const testing::FailingSave failing(dir / credentials_file_name);
    change("demo123", "newpass1", "newpass1");
    ASSERT_EVENTUALLY_EQ(messages.texts().size(), 1);
  }
  const std::string told = messages.texts()[0].toStdString();
  // The message opens with the success, names the file and ends by telling the user to type the
  // new password next time.
  EXPECT_TRUE(told.starts_with("密码修改成功！但保存的登录密码没有更新（无法保存文件")) << told;
  EXPECT_NE(told.find(credentials_file_name), std::string::npos) << told;
  EXPECT_TRUE(told.ends_with("），下次登录请输入新密码。")) << told;
  // The change itself stands: the context holds the new password while the file keeps the old one.
  EXPECT_EQ(context.password, "newpass1");
  EXPECT_EQ(read_saved_credentials(dir / credentials_file_name).password, "demo123");
}

TEST_F(PasswordWindowTest, EnterChangesAndEscapeCloses) {
  // With empty boxes, Return from a box or from the button attempts a change, which the length
  // check refuses.
  for (const char* focus : {names::current_box, names::confirmation_box, names::change_button}) {
    control<QWidget>(window, focus)->setFocus();
    messages.shown.clear();
    press(window, Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{"对不起，密码长度至少为6个！"}) << focus;
  }
  server.reply("/changechuli.asp", utf8_to_gbk("成功"));
  retype(control<QLineEdit>(window, names::current_box), "demo123");
  retype(control<QLineEdit>(window, names::new_box), "newpass1");
  retype(control<QLineEdit>(window, names::confirmation_box), "newpass1");
  messages.shown.clear();
  // Keypad Enter sends the request, and Escape while it runs does not close the window.
  press(window, Qt::Key_Enter);
  press(window, Qt::Key_Escape);  // waits for the answer, as the close box does
  EXPECT_TRUE(window->isVisible());
  ASSERT_EVENTUALLY_EQ(messages.texts(), QStringList{"密码修改成功！"});
  EXPECT_EQ(context.password, "newpass1");
  EXPECT_EQ(requests_to("/changechuli.asp"), 1u);

  // Once the answer is in, Escape hides the window and it deletes itself.
  press(window, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  ASSERT_EVENTUALLY_TRUE(guard.isNull());
}

// A close while the request runs is ignored and the answer is still applied; a later close
// destroys the window.
TEST_F(PasswordWindowTest, StaysOpenUntilTheAnswerIsIn) {
  server.reply("/changechuli.asp", utf8_to_gbk("成功"));
  change("demo123", "newpass1", "newpass1");
  window->close();
  EXPECT_TRUE(window->isVisible());
  ASSERT_EVENTUALLY_EQ(messages.texts().size(), 1);
  EXPECT_EQ(context.password, "newpass1");
  window->close();
  ASSERT_EVENTUALLY_TRUE(guard.isNull());
}

}  // namespace
}  // namespace plandesk
