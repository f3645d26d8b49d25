#pragma once
// A way to stop requests that are already on their way: the program ends
// while a stalled service still holds a request, and must not wait for it.

#include <atomic>
#include <memory>

namespace plandesk {

// Copies share one flag, so every copy of a ServiceContext (one per worker)
// sees the one cancel() that the closing program makes. Once cancelled it
// stays cancelled: the requests in flight end, and later ones end at once.
class CancelToken {
 public:
  CancelToken() : flag_(std::make_shared<std::atomic<bool>>(false)) {}

  void cancel() const { flag_->store(true, std::memory_order_relaxed); }
  bool cancelled() const { return flag_->load(std::memory_order_relaxed); }

 private:
  std::shared_ptr<std::atomic<bool>> flag_;
};

}  // namespace plandesk
