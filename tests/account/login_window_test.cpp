/*
 * Tests of the login window on the account fixture. The fixture supplies the window's environment,
 * a local HTTP server whose reply is set per path, a recorder of the messages shown, a shared
 * context and a temporary directory for the saved-login file. Each test builds the window on the
 * heap and keeps a QPointer to it, because the window deletes itself once it closes. Tests drive
 * the named controls and read the outcome from the recorded messages, the server's requests, the
 * finished signal, the context and the saved file.
 */
#include "account/login_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "account/account_fixture.h"
#include "account/saved_credentials.h"
#include "support/design_names.h"
#include "support/freed_memory.h"
#include "support/http_test_server.h"
#include "ui/pictures.h"

namespace plandesk {
namespace {

namespace names = testing::design_names::login;

using testing::control;
using testing::read_bytes;
using testing::write_bytes;

// The guard turns null once the window has deleted itself, so the destructor frees only a window
// that is still alive. Only open() creates finished, so tests that build the window themselves
// must not use it.
class LoginWindowTest : public testing::AccountFixture {
 protected:
  // A login window shown as start-up shows it, once it has read the saved
  // credentials.
  LoginWindow* open() {
    auto* w = new LoginWindow(environment());
    window = guard = w;
    // The spy is connected before show(), so the saved-login read the window does after creation
    // is caught by the wait below. Once it has arrived, the boxes hold whatever the file offered.
    QSignalSpy read(w, &LoginWindow::saved_credentials_read);
    w->show();
    EXPECT_TRUE(read.wait());
    // The spy is made after the read, so it counts only what the window reports from here on. A
    // count of 0 later proves no login was reported.
    finished = std::make_unique<QSignalSpy>(w, &LoginWindow::finished);
    return w;
  }
  QLineEdit* user_box() { return control<QLineEdit>(window, names::user_name_box); }
  QLineEdit* password_box() { return control<QLineEdit>(window, names::password_box); }
  QPushButton* login_button() { return control<QPushButton>(window, names::login_button); }

  // Both boxes are retyped, so anything the delayed read put there is replaced before the click.
  void log_in_as(const QString& user, const QString& password) {
    retype(user_box(), user);
    retype(password_box(), password);
    QTest::mouseClick(login_button(), Qt::LeftButton);
  }
  // The login button is disabled while a request runs, so its return means the answer, or the
  // time-out, has been handled and its message shown.
  void wait_until_answered() { ASSERT_EVENTUALLY_TRUE(login_button()->isEnabled()); }

  // Deleting the guard's null pointer does nothing, so a window that closed itself is not freed
  // twice.
  ~LoginWindowTest() override { delete guard.data(); }

  LoginWindow* window = nullptr;
  QPointer<LoginWindow> guard;  // the window destroys itself once it closes
  std::unique_ptr<QSignalSpy> finished;
};

TEST_F(LoginWindowTest, HasItsControlsAndMaskedPassword) {
  open();
  EXPECT_EQ(window->size(), QSize(500, 340));
  EXPECT_EQ(login_button()->text(), "登  陆");
  EXPECT_EQ(control<QPushButton>(window, names::register_button)->text(), "注册账号");
  EXPECT_EQ(password_box()->echoMode(), QLineEdit::Password);
  QStringList labels;
  for (auto* l : window->findChildren<QLabel*>()) labels << l->text();
  EXPECT_TRUE(labels.contains("账  号：") && labels.contains("密  码："));
  EXPECT_EQ(theme.picture(), QImage::fromData(login_picture()));
}

TEST_F(LoginWindowTest, OffersTheSavedLoginAfterItsDelay) {
  ASSERT_TRUE(save_credentials(dir / "hydwdsys.sht", {"张三丰", "secret"}).ok);
  auto* w = new LoginWindow(environment());
  window = guard = w;
  w->show();
  EXPECT_EQ(user_box()->text(), "");  // not yet: the file is read 500 ms after creation
  QSignalSpy read(w, &LoginWindow::saved_credentials_read);
  ASSERT_TRUE(read.wait());
  EXPECT_EQ(user_box()->text(), "张三丰");
  EXPECT_EQ(password_box()->text(), "secret");
}

// Once the saved password is in its box, the window's own copy is wiped
// before it is freed.
TEST_F(LoginWindowTest, OffersTheSavedPasswordWithoutLeavingACopy) {
  // Longer than a string holds in itself, so every copy is on the heap.
  ASSERT_TRUE(save_credentials(dir / "hydwdsys.sht", {"demo", "Qz8mW3xK-saved-password"}).ok);
  auto* w = new LoginWindow(environment());
  window = guard = w;
  QSignalSpy read(w, &LoginWindow::saved_credentials_read);
  int copies = 0;
  {
    // Only freed heap blocks are watched, for the password's first eight characters. The count is
    // taken inside the scope, which covers the file read and the filling of the boxes, while the
    // live copy stays in its box.
    testing::FreedMemoryWatch watch("Qz8mW3xK");
    w->show();
    ASSERT_TRUE(read.wait());
    copies = watch.blocks_with_marker();
  }
  EXPECT_EQ(password_box()->text(), "Qz8mW3xK-saved-password");
  EXPECT_EQ(copies, 0);
}

TEST_F(LoginWindowTest, WithoutSavedLoginBothBoxesStayEmpty) {
  open();
  EXPECT_EQ(user_box()->text(), "");
  EXPECT_EQ(password_box()->text(), "");
}

TEST_F(LoginWindowTest, WhatTheUserTypedFirstIsNotOverwritten) {
  ASSERT_TRUE(save_credentials(dir / "hydwdsys.sht", {"demo", "demo123"}).ok);
  auto* w = new LoginWindow(environment());
  window = guard = w;
  QSignalSpy read(w, &LoginWindow::saved_credentials_read);
  w->show();
  // Typing before the delayed read arrives makes the window skip the saved login entirely. The
  // password box stays empty too, not only the user name box.
  testing::type_text(user_box(), "alice");
  ASSERT_TRUE(read.wait());
  EXPECT_EQ(user_box()->text(), "alice");
  EXPECT_EQ(password_box()->text(), "");
}

// A user name or password under 3 bytes once encoded in GBK is refused: "中" is 2 bytes, "abc" is
// 3. A character GBK cannot hold gets its own message.
TEST_F(LoginWindowTest, ShortOrUnusableInputIsRefusedWithoutARequest) {
  struct Case {
    const char* user;
    const char* password;
    const char* message;
  } cases[] = {
      {"", "abc", "请输入用户名，没有可以进行注册！"},
      {"ab", "abc", "请输入用户名，没有可以进行注册！"},
      {"中", "abc", "请输入用户名，没有可以进行注册！"},  // 2 GBK bytes
      {"abc", "", "请输入密码！"},
      {"abc", "中", "请输入密码！"},
      {"abc😀", "abcd", "对不起，输入中含有无法使用的字符，请换用其他字符！"},
      {"abcd", "pw😀", "对不起，输入中含有无法使用的字符，请换用其他字符！"},
  };
  open();
  for (const auto& c : cases) {
    // Messages are cleared per case, so the window, which stays open, shows exactly one message
    // for each refused attempt.
    messages.shown.clear();
    log_in_as(c.user, c.password);
    EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.user << " / " << c.password;
    EXPECT_EQ(messages.shown.at(0).icon, MessageIcon::none);
  }
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(finished->count(), 0);
}

TEST_F(LoginWindowTest, FailedLoginsExplainEmptyTheBoxesAndKeepTheSavedLogin) {
  ASSERT_TRUE(save_credentials(dir / "hydwdsys.sht", {"demo", "demo123"}).ok);
  const std::string saved_before = testing::read_bytes(dir / "hydwdsys.sht");
  struct Case {
    std::string reply;
    const char* message;
  } cases[] = {
      {"no user", "对不起，该用户或密码错误，请重新输入！"},
      {"", "对不起，服务器暂时无法连接！"},
      {"Willcome", "对不起，服务器暂时无法连接！"},  // markers are case-sensitive
      {"<html>500</html>", "对不起，服务器暂时无法连接！"},
  };
  // An empty reply, "Willcome" with a capital or an error page all count as an unreachable server,
  // while "no user" means a wrong login. After each failure both boxes are emptied and the window
  // stays open.
  open();
  for (const auto& c : cases) {
    server.reply("/chkuser.asp", c.reply);
    messages.shown.clear();
    log_in_as("demo", "wrongpw");
    wait_until_answered();
    ASSERT_EQ(messages.texts(), QStringList{c.message}) << c.reply;
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::information);
    EXPECT_EQ(user_box()->text(), "");
    EXPECT_EQ(password_box()->text(), "");
    // After an answer the button reads "登陆", without the spaces it shows when the window opens.
    EXPECT_EQ(login_button()->text(), "登陆");
    EXPECT_TRUE(window->isVisible());
  }
  EXPECT_EQ(finished->count(), 0);
  EXPECT_FALSE(window->login_succeeded());
  // The saved file is byte for byte what it was, and the context received no user name.
  EXPECT_EQ(testing::read_bytes(dir / "hydwdsys.sht"), saved_before);
  EXPECT_EQ(context.user_name, "");
}

TEST_F(LoginWindowTest, AcceptedLoginFillsTheContextSavesAndCloses) {
  // Each round opens a fresh window, since the previous one deleted itself after logging in. The
  // second reply shows that "willcome" accepts the login even after "no user".
  for (const std::string reply : {"willcome", "no user ... willcome"}) {
    server.reply("/chkuser.asp", utf8_to_gbk(reply));
    open();
    // A non-ASCII user name and a password holding "&" and "=" must reach the server unchanged,
    // and are then kept in the context and the saved file.
    log_in_as("张三丰", "p&ss=1");
    ASSERT_TRUE(finished->wait()) << reply;
    EXPECT_EQ(finished->at(0).at(0).toBool(), true);
    ASSERT_EVENTUALLY_TRUE(guard.isNull());  // destroyed once closed
    // A successful login shows no message at all.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(received("/chkuser.asp", "username"), "张三丰");
    EXPECT_EQ(received("/chkuser.asp", "password"), "p&ss=1");
    EXPECT_EQ(context.user_name, "张三丰");
    EXPECT_EQ(context.password, "p&ss=1");
    const SavedCredentials saved = read_saved_credentials(dir / "hydwdsys.sht");
    EXPECT_EQ(saved.user_name, "张三丰");
    EXPECT_EQ(saved.password, "p&ss=1");
  }
}

// The saved login fills both boxes, so Enter in the password box sends the saved values without
// any typing.
TEST_F(LoginWindowTest, EnterInThePasswordBoxLogsIn) {
  ASSERT_TRUE(save_credentials(dir / "hydwdsys.sht", {"demo", "demo123"}).ok);
  server.reply("/chkuser.asp", "willcome");
  open();
  password_box()->setFocus();
  QTest::keyClick(password_box(), Qt::Key_Return);
  ASSERT_TRUE(finished->wait());
  EXPECT_EQ(received("/chkuser.asp", "username"), "demo");
  EXPECT_EQ(received("/chkuser.asp", "password"), "demo123");
}

TEST_F(LoginWindowTest, WithASavedLoginEnterLogsInAtOnce) {
  open();
  EXPECT_EQ(focused(window), names::user_name_box);  // nothing saved: the user name comes first
  // The window is closed and awaited, so the next open() builds a new window that reads the file
  // saved below.
  window->close();
  ASSERT_EVENTUALLY_TRUE(guard.isNull());

  ASSERT_TRUE(save_credentials(dir / "hydwdsys.sht", {"demo", "demo123"}).ok);
  server.reply("/chkuser.asp", "willcome");
  open();
  // With a saved login the focus starts in the password box, so a single Return logs in.
  EXPECT_EQ(focused(window), names::password_box);
  press(window, Qt::Key_Return);
  ASSERT_TRUE(finished->wait());
  EXPECT_EQ(finished->at(0).at(0).toBool(), true);
  EXPECT_EQ(received("/chkuser.asp", "username"), "demo");
}

// While the request runs, both buttons rest and a second Enter is ignored: the server sees one
// request and one message is shown.
TEST_F(LoginWindowTest, ButtonsRestWhileTheServiceAnswers) {
  server.reply("/chkuser.asp", "no user");
  open();
  log_in_as("demo", "demo123");
  EXPECT_FALSE(login_button()->isEnabled());
  EXPECT_FALSE(control<QPushButton>(window, names::register_button)->isEnabled());
  QTest::keyClick(password_box(), Qt::Key_Return);  // a second attempt meanwhile sends nothing
  wait_until_answered();
  EXPECT_TRUE(control<QPushButton>(window, names::register_button)->isEnabled());
  EXPECT_EQ(requests_to("/chkuser.asp"), 1u);
  EXPECT_EQ(messages.texts().size(), 1);
}

// A service that sends a byte now and then but never ends its reply gives
// the window back at the request's total time-out.
TEST_F(LoginWindowTest, AReplyThatNeverEndsGivesTheButtonsBack) {
  // The reply is "willcome" and 1000 spaces, sent one byte every 100 ms, which would take about
  // 100 seconds. With a total time-out of 1 second, only roughly the first 10 bytes arrive, and
  // the login fails as an unreachable server.
  testing::RawHttpServer dribbling([](const std::string&) {
    testing::RawReply reply = testing::raw_reply("willcome" + std::string(1000, ' '));
    reply.byte_interval = std::chrono::milliseconds(100);
    return reply;
  });
  // The context decides where the window sends its request, so it is changed before open().
  context.base_url = dribbling.url();
  context.limits.total_timeout = std::chrono::seconds(1);
  open();
  log_in_as("demo", "demo123");
  EXPECT_FALSE(login_button()->isEnabled());
  wait_until_answered();
  EXPECT_TRUE(control<QPushButton>(window, names::register_button)->isEnabled());
  EXPECT_EQ(messages.texts(), QStringList{"对不起，服务器暂时无法连接！"});
  EXPECT_FALSE(window->login_succeeded());
  EXPECT_EQ(finished->count(), 0);
}

// Closing before any login reports finished(false) at once and writes no saved-login file.
TEST_F(LoginWindowTest, ClosingWithoutLoginReportsNoLogin) {
  open();
  window->close();
  ASSERT_EQ(finished->count(), 1);
  EXPECT_EQ(finished->at(0).at(0).toBool(), false);
  EXPECT_FALSE(std::filesystem::exists(dir / "hydwdsys.sht"));
}

// Registration opens as a child of the login window, hides it and switches the theme picture. Its
// button "按钮2" closes it, bringing the login back with its typed text and its picture, and no
// login is reported.
TEST_F(LoginWindowTest, RegistrationHidesTheLoginUntilItCloses) {
  open();
  testing::type_text(user_box(), "typed");
  QTest::mouseClick(control<QPushButton>(window, names::register_button), Qt::LeftButton);
  auto* registration = testing::find_top_level("RegistrationWindow");
  ASSERT_NE(registration, nullptr);
  EXPECT_TRUE(registration->isVisible());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(registration->parentWidget(), window);
  EXPECT_EQ(theme.picture(), QImage::fromData(registration_picture()));

  QTest::mouseClick(control<QPushButton>(registration, "按钮2"), Qt::LeftButton);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(theme.picture(), QImage::fromData(login_picture()));
  EXPECT_EQ(user_box()->text(), "typed");
  ASSERT_EVENTUALLY_EQ(testing::find_top_level("RegistrationWindow"), nullptr);
  EXPECT_EQ(finished->count(), 0);
}

TEST_F(LoginWindowTest, AnOversizedSavedLoginIsReportedAndNeverOverwritten) {
  // The file is padded with newlines to 2 × 1024 × 1024 = 2097152 bytes, beyond the 1 MB the
  // warning names. The window warns once, naming the file, and offers nothing.
  std::string big = utf8_to_gbk("[配置]\r\nuser=demo\r\nupwd=demo123\r\n");
  big.resize(2 * 1024 * 1024, '\n');
  write_bytes(dir / "hydwdsys.sht", big);
  server.reply("/chkuser.asp", "willcome");
  open();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::warning);
  EXPECT_TRUE(messages.shown[0].text.contains("hydwdsys.sht"));
  EXPECT_TRUE(messages.shown[0].text.contains("1 MB"));
  EXPECT_EQ(user_box()->text(), "");
  EXPECT_EQ(password_box()->text(), "");

  // The login still goes on and shows no second message. The oversized file is left exactly as it
  // was rather than replaced by the new login.
  log_in_as("demo", "demo123");
  ASSERT_TRUE(finished->wait());
  EXPECT_EQ(finished->at(0).at(0).toBool(), true) << "the login itself goes on";
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(read_bytes(dir / "hydwdsys.sht"), big);
}

}  // namespace
}  // namespace plandesk
