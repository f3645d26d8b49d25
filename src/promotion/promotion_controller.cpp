#include "promotion/promotion_controller.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "promotion/promotion_tab.h"
#include "promotion/promotion_texts.h"
#include "promotion/referral_time.h"
#include "text/gbk.h"
#include "ui/gbk_validator.h"
#include "ui/message_box.h"
#include "work/background_work.h"

namespace plandesk {
PromotionController::PromotionController(PromotionTab& tab, const ServiceContext& context,
                                         MessageBox& messages, DateTimeClock clock, QObject* parent)
    : QObject(parent), tab_(tab), context_(context), messages_(messages), clock_(std::move(clock)) {
  connect(&tab_, &PromotionTab::bind_clicked, this, &PromotionController::bind);
}

void PromotionController::start() {
  if (started_) return;
  started_ = true;
  // One request after the other, each answer shown the moment it is in. All
  // three quote the record as it stood at the start.
  run_off_ui_thread(
      this, [context = context_] { return fetch_promotion_text(context); },
      [this, context = context_](const PromotionTextResult& text) {
        show_promotion_text(text);
        run_off_ui_thread(
            this, [context] { return fetch_referral_list(context); },
            [this, context](const ReferralListResult& list) {
              show_referrals(list);
              run_off_ui_thread(
                  this, [context] { return fetch_bound_account(context); },
                  [this](const BoundAccountResult& answer) { show_bound_account(answer); });
            });
      });
}

void PromotionController::show_promotion_text(const PromotionTextResult& text) {
  if (!text.ok) return tell_load_problem(QStringLiteral("推广语"), text.error);
  tab_.promotion_text()->setPlainText(QString::fromStdString(text.text));
}

// Rows keep the number of their segment in the reply; a malformed segment
// leaves a gap in the numbers rather than an empty row.
void PromotionController::show_referrals(const ReferralListResult& list) {
  if (!list.ok) return tell_load_problem(QStringLiteral("推广成绩单"), list.error);
  QTreeWidget* referrals = tab_.referrals();
  const QDateTime now = clock_();
  for (const ReferralRow& row : list.rows) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::number(row.number));
    item->setText(1, QString::fromStdString(row.user_name));
    item->setText(2, QString::fromStdString(row.registration_time));
    item->setText(3, QString::fromStdString(row.date_time));
    if (lies_ahead(item->text(3), now)) item->setText(4, promotion_texts::ahead_mark);
    referrals->insertTopLevelItem(std::min(row.number - 1, referrals->topLevelItemCount()), item);
  }
}

void PromotionController::show_bound_account(const BoundAccountResult& answer) {
  const BoundAccount& account = answer.account;
  if (!answer.ok) {
    // Nothing is known of a bound account: the tab stays as it is, and a
    // bind is the service's to refuse.
    tell_load_problem(QStringLiteral("支付宝绑定状态"), answer.error);
  } else if (account.bound) {
    show_bound();
    tab_.bind_button()->setText(promotion_texts::bound_caption);
    if (account.account) {
      tab_.alipay_account()->setText(QString::fromStdString(account.account->account));
      tab_.alipay_name()->setText(QString::fromStdString(account.account->holder_name));
    }
  } else if (!bound_ && !binding_) {
    // A bind the user made meanwhile, done or on its way, is not undone by
    // this older answer.
    tab_.bind_button()->setEnabled(true);
  }
  emit filled();
}

// One line for every failed request; parts that failed for the same reason
// share it: "推广语、推广成绩单无法载入：连接超时".
void PromotionController::tell_load_problem(const QString& part, const std::string& reason) {
  load_problems_.emplace_back(part, QString::fromStdString(reason));
  QStringList groups;
  std::vector<QString> reasons_told;
  for (const auto& [_, group_reason] : load_problems_) {
    if (std::find(reasons_told.begin(), reasons_told.end(), group_reason) != reasons_told.end()) continue;
    reasons_told.push_back(group_reason);
    QStringList parts;
    for (const auto& [failed_part, failed_reason] : load_problems_)
      if (failed_reason == group_reason) parts << failed_part;
    groups
        << QString::fromUtf8(promotion_texts::not_loaded).arg(parts.join(QStringLiteral("、")), group_reason);
  }
  QLabel* line = tab_.load_problem();
  line->setText(groups.join(QStringLiteral("；")));
  line->setToolTip(line->text());
  line->show();
}

void PromotionController::bind() {
  if (binding_ || bound_) return;
  const QString account = tab_.alipay_account()->text();
  const QString holder_name = tab_.alipay_name()->text();
  if (!fits_gbk(account.toStdString()) || !fits_gbk(holder_name.toStdString()))
    return messages_.show(&tab_, MessageIcon::none, unsupported_characters_message);
  // An account is bound once and for good: ask first. The button stays
  // disabled while the question is open, so a second click asks nothing.
  binding_ = true;
  tab_.bind_button()->setEnabled(false);
  messages_.confirm(&tab_, QString::fromUtf8(promotion_texts::bind_question).arg(account, holder_name),
                    [this, account, holder_name](bool accepted) {
                      if (accepted && !bound_)
                        return send_bind(account.toStdString(), holder_name.toStdString());
                      binding_ = false;
                      // The worker may have found an account bound meanwhile.
                      if (!bound_) tab_.bind_button()->setEnabled(true);
                    });
}

void PromotionController::send_bind(std::string account, std::string holder_name) {
  run_off_ui_thread(
      this,
      [context = context_, account = std::move(account), holder_name = std::move(holder_name)] {
        return bind_payout_account(context, account, holder_name);
      },
      [this](bool bound) {
        binding_ = false;
        if (bound) {
          messages_.show(&tab_, MessageIcon::none, promotion_texts::bind_succeeded);
          show_bound();
        } else {
          messages_.show(&tab_, MessageIcon::none, promotion_texts::bind_failed);
          // The worker may have found an account bound meanwhile; its
          // answer stands, or the button would read "已绑定" yet be clickable.
          if (!bound_) tab_.bind_button()->setEnabled(true);
        }
      });
}

void PromotionController::show_bound() {
  bound_ = true;
  for (QWidget* w :
       std::initializer_list<QWidget*>{tab_.bind_button(), tab_.alipay_account(), tab_.alipay_name()})
    w->setEnabled(false);
}

}  // namespace plandesk
