// Every password box of the account windows shows "*" for each character,
// also under the style sheets the program puts on its windows: the main
// window's (the password window's owner) and the skin of the whole
// application, attached after the login.

#include <QApplication>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "account/account_fixture.h"
#include "account/login_window.h"
#include "account/password_window.h"
#include "account/registration_window.h"

namespace plandesk {
namespace {

using testing::control;

class MaskedBoxesTest : public testing::AccountFixture {
 protected:
  using Open = std::function<QWidget*(QWidget* owner)>;

  struct Window {
    const char* name;
    Open open;
    std::vector<const char*> masked_boxes;
  };

  std::vector<Window> windows() {
    return {
        {"login", [this](QWidget* owner) { return new LoginWindow(environment(), owner); }, {"密码_编辑框"}},
        {"registration",
         [this](QWidget* owner) { return new RegistrationWindow(environment(), owner); },
         {"密码_编辑框", "确认密码_编辑框"}},
        {"password",
         [this](QWidget* owner) {
           return new PasswordWindow(context, dir / "hydwdsys.sht", messages, login_decorator, owner);
         },
         {"编辑框_原密码", "编辑框_新密码", "编辑框_确认密码"}},
    };
  }

  void expect_stars(const char* situation, QWidget* owner) {
    for (const auto& w : windows()) {
      QWidget* window = w.open(owner);
      const QPointer<QWidget> guard = window;  // a window may close and delete itself
      window->show();
      for (const char* name : w.masked_boxes) {
        auto* box = control<QLineEdit>(window, name);
        retype(box, "pass中1");
        EXPECT_EQ(box->displayText(), "******") << situation << ", " << w.name << " window, " << name;
      }
      delete guard.data();
    }
  }
};

TEST_F(MaskedBoxesTest, PasswordsShowAsStarsWhateverStyleSheetTheWindowsCarry) {
  expect_stars("no style sheet", nullptr);

  QWidget styled_owner;
  styled_owner.setStyleSheet("QLineEdit { border: 1px solid #808080; padding: 2px 4px; }");
  expect_stars("an owner with a style sheet", &styled_owner);

  qApp->setStyleSheet("QLineEdit { background: #ffffff; }");
  expect_stars("an application style sheet", nullptr);
  expect_stars("an application style sheet and an owner with one", &styled_owner);
  qApp->setStyleSheet(QString());
}

}  // namespace
}  // namespace plandesk
