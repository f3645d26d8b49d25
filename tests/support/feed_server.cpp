/*
 * Runs an HttplibServer whose handlers share the mutex-guarded maps and hold flags with the test's
 * calls. A poll is counted when it arrives, then blocks on released_ until no hold covers its
 * lottery or the server is stopping, and only then reads its reply. Free functions build replies
 * in the feed's bracketed form.
 */
#include "support/feed_server.h"

#include <cstdio>

namespace plandesk::testing {

FeedServer::FeedServer()
    : server_([this](httplib::Server& server) {
        // Any login is accepted, so that a program can log in before it polls.
        server.Get("/chkuser.asp", [](const httplib::Request&, httplib::Response& response) {
          response.set_content("willcome", "text/html");
        });
        server.Get("/getsj.asp", [this](const httplib::Request& request, httplib::Response& response) {
          const auto ssc = request.get_param_value("ssc");
          std::unique_lock lock(mutex_);
          ++counts_[ssc];
          ++waiting_;
          // Waits while a global hold or a hold on this ssc stands; stopping_ ends every wait, so
          // the destructor never hangs on a held poll.
          released_.wait(lock, [&] { return (!held_ && !held_lotteries_.count(ssc)) || stopping_; });
          --waiting_;
          // The reply is read after the wait, so one set during a hold is the one sent; an ssc
          // with no reply gets an empty body.
          const auto found = replies_.find(ssc);
          response.set_content(found == replies_.end() ? std::string() : found->second, "text/html");
        });
      }) {}

// Runs before the server_ member is destroyed, so held handlers are woken and can answer before
// HttplibServer stops and joins its thread.
FeedServer::~FeedServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  released_.notify_all();
}

std::string FeedServer::base_url() const {
  return server_.url();
}

void FeedServer::set_reply(LotteryCode lottery, std::string body) {
  std::lock_guard lock(mutex_);
  replies_[ssc_value(lottery)] = std::move(body);
}

void FeedServer::hold() {
  std::lock_guard lock(mutex_);
  held_ = true;
}

void FeedServer::hold(LotteryCode lottery) {
  std::lock_guard lock(mutex_);
  held_lotteries_.insert(ssc_value(lottery));
}

void FeedServer::release() {
  {
    std::lock_guard lock(mutex_);
    held_ = false;
    held_lotteries_.clear();
  }
  released_.notify_all();
}

int FeedServer::requests(LotteryCode lottery) const {
  std::lock_guard lock(mutex_);
  const auto found = counts_.find(ssc_value(lottery));
  return found == counts_.end() ? 0 : found->second;
}

int FeedServer::total_requests() const {
  std::lock_guard lock(mutex_);
  int total = 0;
  for (const auto& [ssc, count] : counts_) total += count;
  return total;
}

int FeedServer::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}

std::string ssc_value(LotteryCode lottery) {
  switch (lottery) {
    case LotteryCode::cqssc:
      return "cqssc";
    case LotteryCode::jxssc:
      return "jxssc";
    case LotteryCode::hsssc:
      return "hsssc";
    case LotteryCode::pk10:
      return "pk10";
    case LotteryCode::x11x5:
      return "sd11x5";
  }
  return {};
}

// cqssc and jxssc get a fixed date and three digits, as 7 gives "20150301007"; the others get the
// bare number.
std::string issue_text(LotteryCode lottery, long long n) {
  if (lottery == LotteryCode::cqssc || lottery == LotteryCode::jxssc) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "20150301%03lld", n);
    return buffer;
  }
  return std::to_string(n);
}

namespace {

std::string two_digits(long long n) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02lld", n);
  return buffer;
}

// Numbers that change from issue to issue, in the lottery's form.
std::string numbers_of(LotteryCode lottery, long long n) {
  if (is_five_digit(lottery)) {
    char buffer[8];
    // Issue 1 gives 7919, written "07919".
    std::snprintf(buffer, sizeof buffer, "%05lld", (n * 7919) % 100000);
    return buffer;
  }
  // pk10 draws all ten of 01 to 10, the rest five of 01 to 11; stepping by 3 keeps them distinct,
  // so issue 0 gives 01,04,07,10,03,06,09,02,05,08 for pk10.
  const long long size = lottery == LotteryCode::pk10 ? 10 : 11;
  const int taken = lottery == LotteryCode::pk10 ? 10 : 5;
  std::string numbers;
  for (int i = 0; i < taken; ++i) {
    if (i) numbers += ",";
    numbers += two_digits((n + i * 3) % size + 1);
  }
  return numbers;
}

}  // namespace

// Draws are joined with no separator, as count 2 and newest 5 for cqssc give
// "[20150301005-39595][20150301004-31676]".
std::string feed_reply(LotteryCode lottery, long long newest, int count, const std::string& newest_numbers) {
  std::string reply;
  for (int i = 0; i < count; ++i) {
    const auto n = newest - i;
    const auto numbers = i == 0 && !newest_numbers.empty() ? newest_numbers : numbers_of(lottery, n);
    reply += "[" + issue_text(lottery, n) + "-" + numbers + "]";
  }
  return reply;
}

}  // namespace plandesk::testing
