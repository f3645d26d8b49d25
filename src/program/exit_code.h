#pragma once
// How the program ends, for scripts that run it: the help text and the
// README list the same codes.

namespace plandesk {

enum class ExitCode : int {
  ok = 0,                    // done, or stopped by SIGINT/SIGTERM
  already_running = 1,       // another PlanDesk holds the data folder (the window's other failures too)
  bad_usage = 2,             // the command line was refused
  data_folder_unusable = 3,  // the data folder cannot be made or used until someone mends it
  login_refused = 4,         // the service refused the user name or password, or there was none
  service_unreachable = 5,   // the service did not answer, or gave nothing usable
  // The plan store could not be written or read, or not opened for a cause
  // that may pass (a full disk, an I/O error, a lock held elsewhere).
  store_unwritable = 6,
  output_unwritable = 7,  // standard output could not be written
};

constexpr int exit_status(ExitCode code) {
  return static_cast<int>(code);
}

}  // namespace plandesk
