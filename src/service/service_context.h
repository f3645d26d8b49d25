#pragma once
// The record from which every request to the plan service is built.

#include <string>

#include "service/cancel_token.h"
#include "service/http_limits.h"

namespace plandesk {

// Texts are UTF-8 here; the endpoint calls convert them to GBK on the wire.
// A copy is handed to each thread that makes requests, so nothing is shared.
// Each copy overwrites its password when it goes, and an assignment the
// password it held, so only the copies in use keep one.
struct ServiceContext {
  ServiceContext() = default;
  ServiceContext(const ServiceContext&) = default;
  ServiceContext(ServiceContext&&) = default;
  // By value: the old fields end in `other`, which wipes them.
  ServiceContext& operator=(ServiceContext other) noexcept;
  ~ServiceContext();

  std::string user_name;
  std::string password;
  std::string soft_id = "1";
  std::string base_url;  // scheme, host and port, no trailing slash
  // Shared by every copy: cancelling it when the program closes ends every
  // request built from any copy, on whichever thread it waits.
  CancelToken cancel;
  // The bounds of every request made from this record (a test shortens them).
  HttpLimits limits;
};

}  // namespace plandesk
