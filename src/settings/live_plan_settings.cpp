/*
 * Holds the plan settings in force, and signals `changed` only when a new set differs from the
 * current one.
 */
#include "settings/live_plan_settings.h"

#include <utility>

namespace plandesk {

LivePlanSettings::LivePlanSettings(PlanSettings initial, QObject* parent)
    : QObject(parent), current_(std::move(initial)) {}

void LivePlanSettings::set(const PlanSettings& settings) {
  if (settings == current_) return;
  current_ = settings;
  emit changed();
}

}  // namespace plandesk
