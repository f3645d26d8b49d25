#include "support/environment_variable.h"

#include <cstdlib>

namespace plandesk::testing {

// The C runtime's copy of the environment, which getenv and the time zone
// read; an empty value removes the variable.
void set_environment_variable(const std::string& name, const std::string& value) {
  ::_putenv_s(name.c_str(), value.c_str());
}

void remove_environment_variable(const std::string& name) {
  ::_putenv_s(name.c_str(), "");
}

}  // namespace plandesk::testing
