/*
 * Codes are errno values in the generic category, described by strerror.
 */
#include "platform/error_text.h"

#include <cstring>

namespace plandesk {

std::string error_text(const std::error_code& error) {
  // system_category values on POSIX are errno values too, so strerror reads both.
  if (error.category() == std::generic_category() || error.category() == std::system_category())
    return std::strerror(error.value());
  return error.message();
}

std::error_code system_error_code(int value) {
  return {value, std::generic_category()};
}

int errno_of(const std::error_code& error) {
  // The default condition maps system_category errno values into the generic category.
  const std::error_condition condition = error.default_error_condition();
  return condition.category() == std::generic_category() ? condition.value() : 0;
}

}  // namespace plandesk
