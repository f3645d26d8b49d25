#pragma once
// Writing to standard output and standard error of a program that must stop
// on SIGTERM whatever its readers do: a reader that stopped reading (a pager
// left open, a full pipe) would otherwise hold a blocking write, and the
// process with it, until the pipe drains.

#include <string>
#include <string_view>

namespace plandesk {

enum class WriteOutcome {
  written,  // every byte
  failed,   // closed, full (ENOSPC), or the reader is gone
  stopped,  // `stop_fd` became readable first
};

// Writes all of `bytes` to `fd`, waiting for room with poll(2) and writing
// at most PIPE_BUF bytes once there is room, so that no single write can
// block; gives up as soon as `stop_fd` is readable (-1: never).
WriteOutcome write_fully(int fd, std::string_view bytes, int stop_fd);

// Whether `fd` is an open descriptor. A program started with `>&-` has none,
// and the next file it opens would take its number.
bool descriptor_open(int fd);

// `text` with every control character (C0, DEL, C1) replaced by a visible
// mark, so that text from the service cannot move the cursor, clear the
// screen or forge lines on a terminal. "\n" ends lines and is kept only
// when `keep_line_ends`.
std::string visible_text(std::string_view text, bool keep_line_ends);

}  // namespace plandesk
