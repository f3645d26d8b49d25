#include "app/display_probe.h"

namespace plandesk {

// A person starts the program in a Windows session, which always has a
// desktop to open windows on; there is no display to name or to try.
DisplayProbe probe_display() {
  DisplayProbe probe;
  probe.available = true;
  return probe;
}

}  // namespace plandesk
