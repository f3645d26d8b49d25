#pragma once
// How an operation below the windows says it failed: `ok`, and when it is
// not, a short UTF-8 `error` for the user. An operation that also yields a
// value returns a struct of its own with `ok`, the value and `error`.

#include <string>

namespace plandesk {

struct Status {
  bool ok = true;
  std::string error;  // empty when ok
};

}  // namespace plandesk
