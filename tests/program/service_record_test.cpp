#include "program/service_record.h"

#include <gtest/gtest.h>

namespace plandesk {
namespace {

using namespace std::chrono_literals;

// Both executables start from this record: the address given on the
// command line, the program's soft id, and the time-out of the environment
// when it can be used.
TEST(ServiceRecord, StartsFromTheCommandLineAndTheTimeOut) {
  ProgramOptions options;
  options.service_address = {"plans.example", 8080};
  struct Case {
    const char* value;
    std::chrono::milliseconds timeout;
    bool told;
  };
  const Case cases[] = {{nullptr, 30s, false}, {"45", 45s, false}, {"soon", 30s, true}};
  for (const Case& c : cases) {
    const char* shown = c.value ? c.value : "<unset>";
    const ServiceRecordStart start = service_record(options, c.value);
    EXPECT_EQ(start.service.base_url, "http://plans.example:8080") << shown;
    EXPECT_EQ(start.service.soft_id, "1") << shown;
    EXPECT_TRUE(start.service.user_name.empty() && start.service.password.empty()) << shown;
    EXPECT_EQ(start.service.limits.total_timeout, c.timeout) << shown;
    EXPECT_EQ(start.problem.empty(), !c.told) << shown;
  }
}

}  // namespace
}  // namespace plandesk
