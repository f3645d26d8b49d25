/*
 * Holds the shared half of ServiceChild: the reader thread adds output through append and marks
 * its end with output_closed, while tests read out_, err_ and closed_ under the same mutex.
 */
#include "service_child.h"

#include <chrono>
#include <thread>

namespace plandesk::stand_in::testing {

std::string ServiceChild::first_line() {
  // Polls for about 10 seconds (2000 checks, 5 ms apart). Output that ends without a newline is
  // returned as it stands, and a timeout gives an empty string.
  for (int i = 0; i < 2000; ++i) {
    {
      const std::lock_guard lock(mutex_);
      if (const auto end = out_.find('\n'); end != std::string::npos) return out_.substr(0, end);
      if (closed_) return out_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds{5});
  }
  return {};
}

std::string ServiceChild::out() const {
  const std::lock_guard lock(mutex_);
  return out_;
}

std::string ServiceChild::err() const {
  const std::lock_guard lock(mutex_);
  return err_;
}

void ServiceChild::append(bool to_err, std::string_view bytes) {
  const std::lock_guard lock(mutex_);
  (to_err ? err_ : out_).append(bytes);
}

void ServiceChild::output_closed() {
  const std::lock_guard lock(mutex_);
  closed_ = true;
}

}  // namespace plandesk::stand_in::testing
