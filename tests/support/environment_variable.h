#pragma once
// Setting and removing a variable of the test program's own environment, as
// the C library reads it (TZ, for one).

#include <optional>
#include <string>

namespace plandesk::testing {

void set_environment_variable(const std::string& name, const std::string& value);
void remove_environment_variable(const std::string& name);

// Sets a variable for the life of the object, then puts back what was there.
class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(std::string name, const std::string& value);
  ~ScopedEnvironmentVariable();
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace plandesk::testing
