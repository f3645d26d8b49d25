#pragma once
// What a running process holds in its memory: every readable mapping read
// through /proc/PID/mem, as a core dump would show it.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace plandesk::testing {

// How often each of `patterns` occurs in the readable memory of `pid`;
// nullopt when this process may not read it (the kernel's ptrace rules: a
// child of this process can be read by root, and by its user unless Yama
// forbids it).
std::optional<std::vector<std::size_t>> count_in_memory(pid_t pid, const std::vector<std::string>& patterns);

}  // namespace plandesk::testing
