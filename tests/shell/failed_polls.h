#pragma once
// The ways a poll of the draw feed fails, with the reason the window gives:
// the status line and the outage notification name them alike.

#include <QString>
#include <string>
#include <vector>

#include "lottery/lottery.h"
#include "support/feed_server.h"
#include "text/gbk.h"

namespace plandesk::testing {

struct FailedPoll {
  const char* what;
  std::string reply;  // GBK; unused when the service is gone
  bool service_gone;
  QString reason;
};

inline std::vector<FailedPoll> failed_polls() {
  return {
      {"refused", "", true, QStringLiteral("连接被拒绝")},
      {"login no longer accepted", utf8_to_gbk("用户名或密码错误"), false,
       QStringLiteral("登录已失效（用户名或密码错误）")},
      {"too few draws", feed_reply(LotteryCode::cqssc, 81, 10), false, QStringLiteral("回复无法使用")},
      {"another page", "<html>busy</html>", false, QStringLiteral("回复无法使用")},
  };
}

}  // namespace plandesk::testing
