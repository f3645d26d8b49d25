#include "account/failing_save.h"

#include <signal.h>
#include <sys/resource.h>

namespace plandesk::testing {

// A write past the limit fails (EFBIG) instead of ending the process.
struct FailingSave::Saved {
  rlimit limit{};
  sighandler_t handler = SIG_DFL;
};

FailingSave::FailingSave(const std::filesystem::path&) : saved_(std::make_unique<Saved>()) {
  saved_->handler = ::signal(SIGXFSZ, SIG_IGN);
  ::getrlimit(RLIMIT_FSIZE, &saved_->limit);
  rlimit limited = saved_->limit;
  limited.rlim_cur = 1;
  ::setrlimit(RLIMIT_FSIZE, &limited);
}

FailingSave::~FailingSave() {
  ::setrlimit(RLIMIT_FSIZE, &saved_->limit);
  ::signal(SIGXFSZ, saved_->handler);
}

}  // namespace plandesk::testing
