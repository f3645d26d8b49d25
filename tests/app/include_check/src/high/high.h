/*
 * Inline high_value adds one to low_value from the low/low.h include.
 */
#pragma once

#include "low/low.h"

inline int high_value() {
  return low_value() + 1;
}
