#pragma once
// A child process asked to stop as a user or the system asks it: SIGTERM on
// POSIX; Ctrl+Break to the child's own process group on Windows, which
// reaches the program's console handler the way a console's Ctrl+C does.

#include <QProcess>
#include <functional>

namespace plandesk::testing {

// Call before `process` starts. `in_child` runs in the child just before the
// program does (to give it another standard output, say): POSIX only, and
// the tests that pass one are built only there.
void prepare_child(QProcess& process, const std::function<void()>& in_child = {});

// Asks the running child to stop.
void request_stop(const QProcess& process);

}  // namespace plandesk::testing
