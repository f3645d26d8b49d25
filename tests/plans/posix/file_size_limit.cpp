/*
 * Lowers the file-size soft limit while a FileSizeLimit lives, with SIGXFSZ ignored so writes past
 * it fail rather than kill; the destructor restores the saved limit and handler.
 */
#include "plans/file_size_limit.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

namespace plandesk::testing {

struct FileSizeLimit::Saved {
  rlimit limit{};
  sighandler_t handler = SIG_DFL;
};

bool FileSizeLimit::available() {
  return true;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) : saved_(std::make_unique<Saved>()) {
  saved_->handler = ::signal(SIGXFSZ, SIG_IGN);
  ::getrlimit(RLIMIT_FSIZE, &saved_->limit);
  rlimit limit = saved_->limit;
  // Only the soft limit drops.
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &saved_->limit);
  ::signal(SIGXFSZ, saved_->handler);
}

}  // namespace plandesk::testing
