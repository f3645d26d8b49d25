#include "session/store_opening.h"

#include "work/background_work.h"

namespace plandesk {

StoreOpening::StoreOpening(std::filesystem::path data_dir, QObject* parent)
    : QObject(parent), data_dir_(std::move(data_dir)) {
  pool_.setMaxThreadCount(1);
}

StoreOpening::~StoreOpening() {
  stop_.request_stop();
  pool_.waitForDone();
}

void StoreOpening::start() {
  if (running_) return;
  running_ = true;
  // The result is a move-only store: it travels in a shared holder.
  run_off_ui_thread(
      this,
      [this, data_dir = data_dir_, stop = stop_.get_token()] {
        const StoreUpgrade upgrade{stop, [this] {
                                     // Told on the window's thread; the destructor waits for
                                     // this worker, so `this` is alive.
                                     QMetaObject::invokeMethod(
                                         this, [this] { emit upgrading(); }, Qt::QueuedConnection);
                                   }};
        return std::make_shared<OpenStoreResult>(open_store(data_dir, {}, upgrade));
      },
      [this](const std::shared_ptr<OpenStoreResult>& result) {
        running_ = false;
        result_ = std::move(*result);
        emit finished();
      },
      &pool_);
}

void StoreOpening::stop() {
  stop_.request_stop();
}

}  // namespace plandesk
