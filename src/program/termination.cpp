#include "program/termination.h"

#include "platform/stop_requests.h"

namespace plandesk {

void catch_termination_signals() {
  catch_stop_requests();
}

TerminationWatch::TerminationWatch(QObject* parent)
    : QObject(parent), watch_(std::make_unique<StopRequestWatch>([this] {
        // Posted: the watch calls from a thread of its own.
        QMetaObject::invokeMethod(
            this, [this] { emit requested(); }, Qt::QueuedConnection);
      })) {}

TerminationWatch::~TerminationWatch() = default;

}  // namespace plandesk
