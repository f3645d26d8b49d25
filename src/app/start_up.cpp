#include "app/start_up.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cstdlib>

#include "account/account_environment.h"
#include "account/account_tab.h"
#include "account/login_window.h"
#include "account/password_window.h"
#include "account/saved_credentials.h"
#include "app/bring_to_front.h"
#include "app/store_upgrade_notice.h"
#include "plans/plan_store.h"
#include "program/request_timeout.h"
#include "program/service_record.h"
#include "promotion/promotion_controller.h"
#include "promotion/promotion_tab.h"
#include "session/session.h"
#include "session/store_opening.h"
#include "settings/settings_tab.h"
#include "shell/main_window.h"
#include "shell/plans_tab.h"
#include "ui/message_box.h"
#include "ui/skin.h"

namespace plandesk {
namespace {

// Requests that can wait on the service at once on Qt's pool: a login or a
// registration, a password change, a promotion request, a bind, an export.
constexpr int requests_at_once = 5;

}  // namespace

StartUp::StartUp(QApplication& app, ProgramOptions options, MessageBox& messages, DateTimeClock clock)
    : app_(app),
      options_(std::move(options)),
      messages_(messages),
      clock_(std::move(clock)),
      theme_(QIcon(QStringLiteral(":/pictures/program_icon.png"))),
      login_decorator_(theme_),
      registration_decorator_(theme_) {
  // The account windows' and the promotion's requests, and an export, run
  // on Qt's own pool, which Qt also waits on while it paints (image
  // conversions); with one thread per core, two requests the service holds
  // would freeze the window, and with it closing, until they time out.
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setMaxThreadCount(std::max(pool->maxThreadCount(), QThread::idealThreadCount() + requests_at_once));
}

StartUp::~StartUp() {
  // Whatever ends the program, the workers waited for below and by the
  // application's thread pool must not wait on the service.
  context_.cancel.cancel();
  delete login_.data();
  delete upgrade_notice_.data();
  promotion_.reset();
  main_window_.reset();
  store_opening_.reset();
  session_.reset();
}

LoginWindow* StartUp::login_window() const {
  return login_.data();
}

PlanStore* StartUp::store() const {
  return session_ ? &session_->store() : nullptr;
}

StoreUpgradeNotice* StartUp::upgrade_notice() const {
  return upgrade_notice_.data();
}

void StartUp::run() {
  ServiceRecordStart start = service_record(options_, std::getenv(request_timeout_variable));
  if (!start.problem.empty()) qWarning("%s", start.problem.c_str());
  start.service.cancel = context_.cancel;  // the one whatever ends the program cancels
  context_ = std::move(start.service);
  login_ = new LoginWindow(
      AccountEnvironment{context_, options_.data_dir, login_decorator_, registration_decorator_, messages_});
  connect(login_, &LoginWindow::finished, this, &StartUp::continue_after_login);
  login_->show();
}

void StartUp::continue_after_login(bool login_succeeded) {
  if (!login_succeeded) {
    end_program(0, {});
    return;
  }
  attach_skin(app_);

  // Off this thread: a store of an older version is upgraded as it opens.
  store_opening_ = std::make_unique<StoreOpening>(options_.data_dir);
  connect(store_opening_.get(), &StoreOpening::upgrading, this, &StartUp::show_upgrade_notice);
  connect(store_opening_.get(), &StoreOpening::finished, this, &StartUp::continue_with_store);
  store_opening_->start();
}

void StartUp::show_upgrade_notice() {
  if (quitting_ || upgrade_notice_) return;
  upgrade_notice_ = new StoreUpgradeNotice;
  upgrade_notice_->setAttribute(Qt::WA_DeleteOnClose);
  connect(upgrade_notice_, &QDialog::rejected, this, &StartUp::stop_opening);
  upgrade_notice_->show();
}

void StartUp::stop_opening() {
  if (quitting_) return;
  quitting_ = true;
  store_opening_->stop();
  emit quit_requested(0, {});
}

void StartUp::continue_with_store() {
  // Deleted without closing it, which would ask to end the program.
  delete upgrade_notice_.data();
  OpenStoreResult opened = store_opening_->take_result();
  if (quitting_ || opened.stopped) return;
  if (!opened.store) {
    end_program(1, QString::fromStdString(opened.error));
    return;
  }
  // The feed keeps its own copy of the service record for its workers.
  session_ = std::make_unique<Session>(SessionParts{context_, options_.data_dir, std::move(opened.store)});
  main_window_ =
      std::make_unique<MainWindow>(*session_, MainWindowDeps{context_, messages_, nullptr, system_now});
  main_window_->installEventFilter(this);
  main_window_->settings_tab().dress_windows(login_decorator_);
  main_window_->account_tab().set_user_name(QString::fromStdString(context_.user_name));
  connect(&main_window_->account_tab(), &AccountTab::change_password_clicked, this,
          &StartUp::open_password_window);
  main_window_->show();
  if (!opened.set_aside.empty())
    messages_.show(main_window_.get(), MessageIcon::warning,
                   QString::fromStdString("计划数据库无法使用，已改名保存为 " + opened.set_aside.string() +
                                          "，并新建了一个空的计划数据库。"));
  main_window_->load_settings();

  promotion_ =
      std::make_unique<PromotionController>(main_window_->promotion_tab(), context_, messages_, clock_);
  promotion_->start();

  main_window_->select_lottery(LotteryCode::cqssc);
  emit started();
}

// Owned by the main window; a changed password reaches the session's feed,
// which keeps its own copy of the record for its worker threads.
void StartUp::open_password_window() {
  auto* window = new PasswordWindow(context_, options_.data_dir / credentials_file_name, messages_,
                                    login_decorator_, main_window_.get());
  connect(window, &PasswordWindow::password_changed, this,
          [this] { session_->set_service_context(context_); });
  window->show();
}

void StartUp::close_program() {
  // The main window first: the login window that opened it may not have
  // been deleted yet.
  if (main_window_)
    main_window_->close();
  else if (store_opening_ && store_opening_->running())
    stop_opening();
  else if (login_)
    login_->close();
  else
    end_program(0, {});
}

void StartUp::end_program(int exit_code, const QString& reason) {
  if (quitting_) return;
  quitting_ = true;
  // Requests still waiting on the service (a login, a registration, a
  // password change, the promotion's, the feed's polls) end now, so that
  // the workers the program waits for on its way out are done within a
  // moment, whatever the service does.
  context_.cancel.cancel();
  emit quit_requested(exit_code, reason);
}

void StartUp::bring_to_front() {
  if (quitting_) return;
  if (main_window_)
    plandesk::bring_to_front(*main_window_);
  else if (upgrade_notice_)
    plandesk::bring_to_front(*upgrade_notice_);
  else if (login_)
    plandesk::bring_to_front(*login_);
}

bool StartUp::eventFilter(QObject* watched, QEvent* event) {
  if (watched == main_window_.get() && event->type() == QEvent::Close) end_program(0, {});
  return QObject::eventFilter(watched, event);
}

}  // namespace plandesk
