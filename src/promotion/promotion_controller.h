#pragma once
// The behaviour of the promotion tab "推广": fills it once after login from
// three requests made off the user-interface thread (promotion text,
// referral list, bound account), and binds a payout account when the tab
// asks.

#include <QObject>
#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "promotion/date_time_clock.h"
#include "service/endpoints.h"
#include "service/service_context.h"

namespace plandesk {

class MessageBox;
class PromotionTab;

class PromotionController : public QObject {
  Q_OBJECT

 public:
  // `tab` outlives the controller. `context` is the application's record: a
  // bind quotes it as it stands at the click.
  PromotionController(PromotionTab& tab, const ServiceContext& context, MessageBox& messages,
                      DateTimeClock clock, QObject* parent = nullptr);
  // Starts filling the tab once; later calls do nothing.
  void start();
  bool bound() const { return bound_; }

 signals:
  // The three answers are all on the tab.
  void filled();

 private:
  void show_promotion_text(const PromotionTextResult& text);
  void show_referrals(const ReferralListResult& list);
  void show_bound_account(const BoundAccountResult& answer);
  // `part` of the tab could not be loaded for `reason`: said on the tab.
  void tell_load_problem(const QString& part, const std::string& reason);
  void bind();
  void send_bind(std::string account, std::string holder_name);
  void show_bound();

  PromotionTab& tab_;
  const ServiceContext& context_;
  MessageBox& messages_;
  DateTimeClock clock_;
  bool started_ = false;
  bool bound_ = false;
  bool binding_ = false;  // asking, or the bind request is on its way
  // What could not be loaded, in request order: the part and why.
  std::vector<std::pair<QString, QString>> load_problems_;
};

}  // namespace plandesk
