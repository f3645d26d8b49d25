/*
 * Runs each slot's poll on a thread of its own and queues the reply, with its slot, under the
 * mutex for the one thread that takes them, which `arrived_` wakes. A slot stays running from
 * start() until take() hands out its reply, so a lottery is polled again only after its last reply
 * was taken.
 */
#include "headless/lottery_polls.h"

#include "feed/poll_draws.h"

namespace plandesk {

LotteryPolls::LotteryPolls(const ServiceContext& service, std::size_t slots, std::function<void()> arrived)
    : service_(service), arrived_(std::move(arrived)), slots_(slots) {}

LotteryPolls::~LotteryPolls() {
  // Cancelling first ends the requests still waiting on the service, so the joins below do not
  // wait on a stalled reply.
  service_.cancel.cancel();
  for (Slot& slot : slots_)
    if (slot.thread.joinable()) slot.thread.join();
}

void LotteryPolls::start(std::size_t at, LotteryCode lottery) {
  Slot& slot = slots_.at(at);
  if (slot.running) return;
  // The previous poll's thread has handed over its reply and is ending.
  if (slot.thread.joinable()) slot.thread.join();
  slot.running = true;
  slot.thread = std::thread([this, at, lottery] {
    PollResult poll = poll_draws(service_, lottery);
    {
      std::lock_guard lock(mutex_);
      replies_.emplace_back(at, std::move(poll));
    }
    arrived_();
  });
}

std::optional<std::pair<std::size_t, PollResult>> LotteryPolls::take() {
  std::optional<std::pair<std::size_t, PollResult>> reply;
  {
    std::lock_guard lock(mutex_);
    if (replies_.empty()) return reply;
    reply = std::move(replies_.front());
    replies_.pop_front();
  }
  // Cleared here, on the taking thread, and not on the poll's thread, so no new poll of this slot
  // starts before its reply is applied.
  slots_.at(reply->first).running = false;
  return reply;
}

}  // namespace plandesk
