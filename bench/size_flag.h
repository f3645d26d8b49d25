#pragma once
// The largest fixture a benchmark program builds, from a flag of its own
// ("--plandesk_max_rows=N"), taken out of the arguments before Google
// Benchmark reads them.

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace plandesk::bench {

inline std::int64_t take_size_flag(int& argc, char** argv, const char* flag, std::int64_t value) {
  const std::size_t length = std::strlen(flag);
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], flag, length) == 0)
      value = std::atoll(argv[i] + length);
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  return value;
}

}  // namespace plandesk::bench
