#pragma once
// A child process asked to stop as a user or the system asks it: SIGTERM on
// POSIX; on Windows the program's named stop event, which its console
// handler turns into the same request as a Ctrl+C.

#include <QProcess>
#include <QProcessEnvironment>
#include <functional>

namespace plandesk::testing {

// The least environment a program needs to run here, nothing of the user's
// settings: HOME and a PATH of the system's folders on POSIX; on Windows
// also what the system and the C runtime need (SystemRoot for sockets,
// PATH for the DLLs, the profile folders for QStandardPaths).
QProcessEnvironment base_environment();

// Call before `process` starts. `in_child` runs in the child just before the
// program does (to give it another standard output, say): POSIX only, and
// the tests that pass one are built only there.
void prepare_child(QProcess& process, const std::function<void()>& in_child = {});

// Whether the running child has its handling of stop requests in place
// yet (a request before it would end it on the spot, or be lost).
bool catches_stop_requests(const QProcess& process);

// Asks the running child to stop.
void request_stop(const QProcess& process);

}  // namespace plandesk::testing
