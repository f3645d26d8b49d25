#include "service/service_context.h"

#include <utility>

#include "text/secret.h"

namespace plandesk {

ServiceContext& ServiceContext::operator=(ServiceContext other) noexcept {
  using std::swap;
  swap(user_name, other.user_name);
  swap(password, other.password);
  swap(soft_id, other.soft_id);
  swap(base_url, other.base_url);
  swap(cancel, other.cancel);
  return *this;
}

ServiceContext::~ServiceContext() {
  wipe(password);
}

}  // namespace plandesk
