/*
 * Defines high_twice as twice the inline high_value from its header.
 */
#include "high/high.h"

int high_twice() {
  return 2 * high_value();
}
