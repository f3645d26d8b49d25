/*
 * Sets and removes variables in this process's environment through setenv and unsetenv; setting
 * replaces any value already there.
 */
#include "support/environment_variable.h"

#include <cstdlib>

namespace plandesk::testing {

void set_environment_variable(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

void remove_environment_variable(const std::string& name) {
  ::unsetenv(name.c_str());
}

}  // namespace plandesk::testing
