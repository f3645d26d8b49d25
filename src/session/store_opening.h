#pragma once
// The plan store opened off the user-interface thread. A store of an older
// version is upgraded as it opens, which reads every row (seconds with
// years of plans): the window stays live, says why it waits when told that
// an upgrade began, and may stop it, leaving the store as it was.

#include <QObject>
#include <QThreadPool>
#include <filesystem>
#include <memory>
#include <stop_token>

#include "plans/plan_store.h"

namespace plandesk {

class StoreOpening : public QObject {
  Q_OBJECT

 public:
  explicit StoreOpening(std::filesystem::path data_dir, QObject* parent = nullptr);
  // Stops an opening under way and waits for it: a moment, since the
  // upgrade checks for the stop as it goes.
  ~StoreOpening() override;

  void start();
  // The upgrade ends soon; `finished` still comes, with `stopped` set.
  void stop();
  bool running() const { return running_; }
  // What the opening gave, once `finished` came.
  OpenStoreResult take_result() { return std::move(result_); }

 signals:
  void upgrading();
  void finished();

 private:
  std::filesystem::path data_dir_;
  std::stop_source stop_;
  bool running_ = false;
  OpenStoreResult result_;
  // Its own pool, so the wait in the destructor waits for this alone.
  QThreadPool pool_;
};

}  // namespace plandesk
