/*
 * Exits 0 only when high_value() yields 2, otherwise exits 1.
 */
#include "high/high.h"

int main() {
  return high_value() == 2 ? 0 : 1;
}
