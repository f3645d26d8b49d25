#include "service/service_context.h"

#include <utility>

#include "text/secret.h"

namespace plandesk {

// The assignment names every field: one added to the record must be added
// there too, or an assignment would drop it.
static_assert(sizeof(ServiceContext) == 4 * sizeof(std::string) + sizeof(CancelToken) + sizeof(HttpLimits),
              "swap the new field of ServiceContext in its assignment");

ServiceContext& ServiceContext::operator=(ServiceContext other) noexcept {
  using std::swap;
  swap(user_name, other.user_name);
  swap(password, other.password);
  swap(soft_id, other.soft_id);
  swap(base_url, other.base_url);
  swap(cancel, other.cancel);
  swap(limits, other.limits);
  return *this;
}

ServiceContext::~ServiceContext() {
  wipe(password);
}

}  // namespace plandesk
