#pragma once
// A request from outside to end the program (SIGTERM or SIGINT on POSIX: a
// session ending, Ctrl+C in a terminal; a console's Ctrl+C, close, log-off
// or shutdown on Windows) closes the program the way its close box does,
// so the plan store and the files are left in order instead of the process
// being cut off.

#include <QObject>
#include <memory>

namespace plandesk {

class StopRequestWatch;

// Catches the requests from now on. Call first thing in main(): a request
// that arrives before the event loop runs is kept until it does.
void catch_termination_signals();

// Turns each caught request into `requested()` on the thread this object
// lives in (the user-interface thread).
class TerminationWatch : public QObject {
  Q_OBJECT

 public:
  explicit TerminationWatch(QObject* parent = nullptr);
  ~TerminationWatch() override;

 signals:
  void requested();

 private:
  std::unique_ptr<StopRequestWatch> watch_;
};

}  // namespace plandesk
