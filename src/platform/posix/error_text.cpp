#include "platform/error_text.h"

#include <cstring>

namespace plandesk {

std::string error_text(const std::error_code& error) {
  if (error.category() == std::generic_category() || error.category() == std::system_category())
    return std::strerror(error.value());
  return error.message();
}

}  // namespace plandesk
