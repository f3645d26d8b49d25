#pragma once
// Standard output and standard error of a program that must end on a stop
// request whatever its readers do: a reader that stopped reading (a pager
// left open, a full pipe) would otherwise hold a blocking write, and the
// process with it, until the pipe drains. A reader that went away fails
// the write; it never ends the process.

#include <string_view>

namespace plandesk {

enum class StandardStream { output, error };

enum class WriteOutcome {
  written,  // every byte
  failed,   // closed, full, or the reader is gone
  stopped,  // a stop request came first
};

// Writes all of `bytes` to `stream`. With `until_stop` it gives up once a
// stop request came (catch_stop_requests()), also while the reader holds
// the write up.
WriteOutcome write_standard(StandardStream stream, std::string_view bytes, bool until_stop);

// Whether the program has a standard output. A POSIX program started with
// `>&-` has none, and the next file it opens would take its number.
bool standard_output_open();

// From now on a reader that went away makes a write fail instead of ending
// the process (SIGPIPE on POSIX; Windows never ends it).
void survive_broken_pipes();

}  // namespace plandesk
