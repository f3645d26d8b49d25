#pragma once
// plandesk --headless: the window's feed cycle, dispatch, plan steps and
// store without a window, for servers and scripts. Logs in, then polls the
// chosen lottery every five seconds (or once, with --once) and prints each
// dispatch on standard output; diagnostics go to standard error. SIGINT and
// SIGTERM end it between steps, with 0.

#include "program/command_line.h"

namespace plandesk {

// Runs until stopped (or after one poll with `once`); returns the exit
// status (app/exit_code.h).
int run_headless(const ProgramOptions& options);

}  // namespace plandesk
