/*
 * Saves the variable's earlier value, if any, before setting it, so the destructor can restore it
 * or remove a variable that did not exist.
 */
#include "support/environment_variable.h"

#include <cstdlib>
#include <utility>

namespace plandesk::testing {

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name, const std::string& value)
    : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  set_environment_variable(name_, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
  if (old_)
    set_environment_variable(name_, *old_);
  else
    remove_environment_variable(name_);
}

}  // namespace plandesk::testing
