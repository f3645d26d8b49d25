#pragma once
// The polls of the lotteries a headless run follows, each on a thread of
// its own, so that a lottery whose service stalls holds up no other. Only
// the requests run there: the replies are handed, as they come, to the one
// thread that decides the cycles and writes the store.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "feed/draw_record.h"
#include "lottery/lottery.h"
#include "service/service_context.h"

namespace plandesk {

class LotteryPolls {
 public:
  // `service` outlives this and does not change meanwhile. `arrived` runs
  // on a poll's thread once its reply is in, to wake the thread that takes
  // the replies.
  LotteryPolls(const ServiceContext& service, std::size_t slots, std::function<void()> arrived);
  // Cancels the polls still in flight (through the service record's token,
  // shared by every request of the run) and waits for their threads.
  ~LotteryPolls();
  LotteryPolls(const LotteryPolls&) = delete;
  LotteryPolls& operator=(const LotteryPolls&) = delete;

  // Polls `lottery` in `slot`, unless a poll runs there already: a
  // lottery's cycles never overlap.
  void start(std::size_t slot, LotteryCode lottery);
  // A poll of the slot runs, or its reply has not been taken yet.
  bool running(std::size_t slot) const { return slots_.at(slot).running; }
  // The oldest reply not taken yet, with its slot, which may poll again.
  std::optional<std::pair<std::size_t, PollResult>> take();

 private:
  struct Slot {
    std::thread thread;
    bool running = false;
  };

  const ServiceContext& service_;
  std::function<void()> arrived_;
  std::vector<Slot> slots_;  // used by the taking thread only
  std::mutex mutex_;
  std::deque<std::pair<std::size_t, PollResult>> replies_;
};

}  // namespace plandesk
