/*
 * Runs the password-change dialog over the main window. The constructor lays out three masked
 * boxes and one button, sizing the label column from its texts. change_password checks the typed
 * strings locally, including the current password against the shared ServiceContext, and then
 * sends the request with a copy of that context. show_result updates the shared record and the
 * saved login only when the service reports success, and then emits password_changed. While a
 * request is out, set_busy disables the button and closeEvent refuses to close.
 */
#include "account/password_window.h"

#include <QCloseEvent>
#include <algorithm>

#include "account/account_input.h"
#include "account/account_texts.h"
#include "account/account_widgets.h"
#include "account/saved_credentials.h"
#include "service/endpoints.h"
#include "text/gbk.h"
#include "ui/gbk_validator.h"
#include "ui/message_box.h"
#include "ui/window_decorator.h"
#include "work/background_work.h"

namespace plandesk {

PasswordWindow::PasswordWindow(ServiceContext& context, std::filesystem::path credentials_file,
                               MessageBox& messages, WindowDecorator& decorator, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::Dialog),
      context_(context),
      credentials_file_(std::move(credentials_file)),
      messages_(messages) {
  setObjectName("PasswordWindow");
  setWindowTitle("修改密码");
  setFixedSize(223, 239);
  // Centred over the main window, as the other account windows are centred
  // on the screen; without a window manager it would open at the corner.
  if (owner) {
    QRect placed(QPoint(), size());
    placed.moveCenter(owner->window()->geometry().center());
    setGeometry(placed);
  }
  setWindowModality(Qt::ApplicationModal);
  setAttribute(Qt::WA_DeleteOnClose);

  // Under the decorator's title bar and on its panel; the labels as wide as
  // their longest text in the window's font, the boxes taking the rest.
  const int header = login_header_height(height()), left = 16, right = width() - 16, row = 34,
            top = header + 10;
  // The labels are made without a place, because their width is known only once their texts have
  // been measured.
  QLabel* labels[] = {place_label(this, "原密码：", {}), place_label(this, "新密码：", {}),
                      place_label(this, "确认密码：", {})};
  const int label_width = width_of_texts({labels[0], labels[1], labels[2]});
  // The window is 223 wide, so right is 207; if the widest label measured 70, the boxes start at
  // 16+70+6=92 and are 115 wide.
  const int x_edit = left + label_width + 6;
  for (int i = 0; i < 3; ++i) labels[i]->setGeometry(left, top + i * row, label_width, 26);
  current_ = place_edit(this, "编辑框_原密码", {x_edit, top, right - x_edit, 26}, true);
  new_password_ = place_edit(this, "编辑框_新密码", {x_edit, top + row, right - x_edit, 26}, true);
  confirmation_ = place_edit(this, "编辑框_确认密码", {x_edit, top + 2 * row, right - x_edit, 26}, true);
  change_button_ = place_button(this, "按钮1", "修 改", {});
  // Polished first, so the measurement uses the font the style gives the button.
  change_button_->ensurePolished();
  // A text 50 wide gives 74, which is raised to 80; the button then sits at (223-80)/2=71.
  const int button_width =
      std::max(80, change_button_->fontMetrics().horizontalAdvance(change_button_->text()) + 24);
  change_button_->setGeometry((width() - button_width) / 2, top + 3 * row + 4, button_width, 30);
  current_->setFocus();
  make_auto_default({change_button_});
  connect(change_button_, &QPushButton::clicked, this, &PasswordWindow::change_password);
  // The same header height is used as for the rows, so the panel starts where the boxes were
  // placed.
  dress_like_login(decorator, this, header);
}

void PasswordWindow::change_password() {
  if (busy_) return;
  const std::string current = current_->text().toStdString();
  const std::string new_password = new_password_->text().toStdString();
  const std::string confirmation = confirmation_->text().toStdString();
  const char* refusal = nullptr;
  // A short current password gets the same message as a short new one, and this check comes before
  // all the others.
  if (!has_gbk_bytes(new_password, 6) || !has_gbk_bytes(confirmation, 6) || !has_gbk_bytes(current, 6))
    refusal = account_texts::new_password_too_short;
  else if (current != context_.password)
    refusal = account_texts::wrong_current_password;
  else if (new_password != confirmation)
    refusal = account_texts::confirmation_differs;
  else if (!fits_gbk(new_password))
    refusal = unsupported_characters_message;
  if (refusal) return messages_.show(this, MessageIcon::none, refusal);

  set_busy(true);
  // The worker gets its own copy of the record, which still holds the old password; the shared
  // record changes only in show_result.
  run_off_ui_thread(
      this, [context = context_, new_password] { return plandesk::change_password(context, new_password); },
      [this, new_password](bool changed) { show_result(changed, new_password); });
}

void PasswordWindow::show_result(bool changed, const std::string& new_password) {
  set_busy(false);
  if (!changed) return messages_.show(this, MessageIcon::none, account_texts::password_not_changed);
  // The new password is stored only after the service confirms it, so a failed change leaves later
  // requests with the password the service still knows.
  context_.password = new_password;
  // A saved login that names another user is left untouched by this call.
  const ProfileStatus saved = update_saved_password(credentials_file_, context_.user_name, new_password);
  // The service took the new password whatever happened to the file; a
  // saved login left behind would be refused at the next start, so say so.
  messages_.show(this, MessageIcon::none,
                 saved.ok ? QString(account_texts::password_changed)
                          : QString::fromUtf8(account_texts::password_changed_login_not_saved)
                                .arg(QString::fromStdString(saved.error)));
  emit password_changed();
}

void PasswordWindow::closeEvent(QCloseEvent* event) {
  if (busy_) return event->ignore();
  QWidget::closeEvent(event);
}

void PasswordWindow::keyPressEvent(QKeyEvent* event) {
  // No cancel button is passed, so Escape calls close(), which closeEvent ignores while a change
  // is on its way.
  if (!answer_dialog_key(this, event, change_button_)) QWidget::keyPressEvent(event);
}

void PasswordWindow::set_busy(bool busy) {
  busy_ = busy;
  change_button_->setEnabled(!busy);
}

}  // namespace plandesk
