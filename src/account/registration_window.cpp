/*
 * Runs the registration dialog, which the login window opens, passing the account environment by
 * value. The constructor builds five boxes, each limited by a GbkValidator, and dresses the window
 * through the registration decorator with the registration picture. register_account checks the
 * fields in a fixed order, then sends a NewAccount off the UI thread and shows the answer. It
 * never closes the window or logs anyone in. closeEvent emits closed, which the login window uses
 * to dress and show itself again.
 */
#include "account/registration_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "account/account_input.h"
#include "account/account_texts.h"
#include "account/account_widgets.h"
#include "service/endpoints.h"
#include "text/gbk.h"
#include "ui/gbk_validator.h"
#include "ui/message_box.h"
#include "ui/pictures.h"
#include "ui/window_decorator.h"
#include "work/background_work.h"

namespace plandesk {
namespace {

QLineEdit* limit(QLineEdit* edit, int bytes, GbkValidator::Kind kind) {
  // The validator is parented to the box, so it is destroyed with it.
  edit->setValidator(new GbkValidator(bytes, kind, edit));
  return edit;
}

}  // namespace

RegistrationWindow::RegistrationWindow(AccountEnvironment env, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::Dialog), env_(std::move(env)) {
  setObjectName("RegistrationWindow");
  setWindowTitle("注册账号");
  setFixedSize(395, 346);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  setWindowModality(Qt::ApplicationModal);
  setAttribute(Qt::WA_DeleteOnClose);

  using Kind = GbkValidator::Kind;
  // With row 32 and top 122, the recommendation-code box sits at 122+4*32=250 and the buttons at
  // 122+5*32+8=290, inside the 346-high window.
  const int x_label = 30, x_edit = 115, row = 32, top = 122;
  place_label(this, "用户名：", {x_label, top, 80, 26});
  user_name_ = limit(place_edit(this, "用户名_编辑框", {x_edit, top, 165, 26}, false), 30, Kind::any_text);
  place_label(this, "不支持中文", {x_edit + 172, top, 80, 26}, Qt::AlignLeft | Qt::AlignVCenter);
  place_label(this, "密码：", {x_label, top + row, 80, 26});
  password_ = limit(place_edit(this, "密码_编辑框", {x_edit, top + row, 165, 26}, true), 30, Kind::any_text);
  place_label(this, "确认密码：", {x_label, top + 2 * row, 80, 26});
  confirmation_ =
      limit(place_edit(this, "确认密码_编辑框", {x_edit, top + 2 * row, 165, 26}, true), 30, Kind::any_text);
  place_label(this, "QQ：", {x_label, top + 3 * row, 80, 26});
  // The QQ and recommendation-code boxes accept only digits, up to 20, where the text boxes allow
  // 30.
  qq_ = limit(place_edit(this, "QQ_编辑框", {x_edit, top + 3 * row, 165, 26}, false), 20, Kind::digits);
  place_label(this, "推荐码：", {x_label, top + 4 * row, 80, 26});
  promoter_code_ =
      limit(place_edit(this, "推广人_编辑框", {x_edit, top + 4 * row, 165, 26}, false), 20, Kind::digits);
  register_button_ = place_button(this, "按钮1", "注册", {x_edit, top + 5 * row + 8, 78, 30});
  // Cancel starts at 115+87=202 and is 78 wide, so its right edge, 280, lines up with the boxes'
  // right edge, 115+165.
  cancel_button_ = place_button(this, "按钮2", "取消", {x_edit + 87, top + 5 * row + 8, 78, 30});

  user_name_->setFocus();  // the first box, whichever window was active before
  make_auto_default({register_button_, cancel_button_});
  connect(register_button_, &QPushButton::clicked, this, &RegistrationWindow::register_account);
  // Cancel goes through close(), so it also reaches closeEvent and emits closed.
  connect(cancel_button_, &QPushButton::clicked, this, &QWidget::close);

  // The theme set here is shared by the whole process, which is why the login window dresses
  // itself again when this window closes.
  env_.registration_decorator.set_theme(registration_picture(), account_theme_colour, true);
  env_.registration_decorator.set_panels(true, account_panel_alpha);
  env_.registration_decorator.decorate(this, account_header_height);
}

void RegistrationWindow::register_account() {
  if (busy_) return;
  // The confirmation is not part of NewAccount; it is read again from its box only to check it.
  NewAccount account{user_name_->text().toStdString(), password_->text().toStdString(),
                     qq_->text().toStdString(), promoter_code_->text().toStdString()};
  const char* refusal = nullptr;
  // The first failing check decides the message; a valid user name with password "abc" gets
  // password_too_short, even when the QQ box is empty.
  if (!has_gbk_bytes(account.user_name, 5))
    refusal = account_texts::user_name_too_short;
  else if (!has_gbk_bytes(account.password, 6))
    refusal = account_texts::password_too_short;
  else if (!has_gbk_bytes(confirmation_->text().toStdString(), 6))
    refusal = account_texts::confirmation_too_short;
  else if (account.password != confirmation_->text().toStdString())
    refusal = account_texts::passwords_differ;
  else if (!has_gbk_bytes(account.qq, 6))
    refusal = account_texts::qq_too_short;
  else if (!fits_gbk(account.user_name) || !fits_gbk(account.password))
    refusal = unsupported_characters_message;
  if (refusal) return env_.messages.show(this, MessageIcon::none, refusal);

  set_busy(true);
  run_off_ui_thread(
      this, [context = env_.context, account] { return plandesk::register_account(context, account); },
      [this](const RegistrationResult& result) {
        set_busy(false);
        // A failed request has no words of the service to show.
        const QString message = result.succeeded        ? QString(account_texts::registered)
                                : !result.error.empty() ? QString(account_texts::service_unreachable)
                                                        : QString::fromStdString(result.reply_text);
        env_.messages.show(this, MessageIcon::none, message);
      });
}

void RegistrationWindow::set_busy(bool busy) {
  busy_ = busy;
  register_button_->setEnabled(!busy);
  // Cancel is disabled too, so neither its click nor Escape, which clicks it, closes the window
  // while a request is out.
  cancel_button_->setEnabled(!busy);
}

void RegistrationWindow::keyPressEvent(QKeyEvent* event) {
  if (!answer_dialog_key(this, event, register_button_, cancel_button_)) QWidget::keyPressEvent(event);
}

void RegistrationWindow::closeEvent(QCloseEvent* event) {
  // The window is deleted right after, because of WA_DeleteOnClose.
  QWidget::closeEvent(event);
  emit closed();
}

}  // namespace plandesk
