#pragma once
// Asks the program's activation channel from another thread, as a second
// start does, while the test's thread runs the server's event loop.

#include <chrono>
#include <future>

#include "app/activation_channel.h"
#include "support/eventually.h"

namespace plandesk::testing {

// request_activation blocks: it asks from another thread while this one
// runs the server's event loop. Returns its answer.
inline bool activation_answered(const QString& name,
                                std::chrono::milliseconds patience = std::chrono::milliseconds(3000)) {
  using namespace std::chrono_literals;
  auto answer = std::async(std::launch::async, [&] { return request_activation(name, patience); });
  eventually([&] { return answer.wait_for(0s) == std::future_status::ready; });
  return answer.get();
}

}  // namespace plandesk::testing
