#pragma once
// The plan settings as the user has them right now, saved or not: what every
// feed cycle reads. The settings tab writes into it as the user types; the
// feed reads it without knowing of any window.

#include <QObject>

#include "settings/plan_settings.h"

namespace plandesk {

class LivePlanSettings : public QObject {
  Q_OBJECT
 public:
  explicit LivePlanSettings(PlanSettings initial = default_plan_settings(), QObject* parent = nullptr);

  const PlanSettings& current() const { return current_; }
  // Takes the settings; `changed` is sent when they differ from before.
  void set(const PlanSettings& settings);

 signals:
  void changed();

 private:
  PlanSettings current_;
};

}  // namespace plandesk
