/*
 * Starts the service record from the command line's service address and the environment's request
 * time-out, passing the time-out's problem on to the user.
 */
#include "program/service_record.h"

#include "program/request_timeout.h"

namespace plandesk {

ServiceRecordStart service_record(const ProgramOptions& options, const char* timeout_value) {
  ServiceRecordStart start;
  start.service.base_url = options.service_address.base_url();
  RequestTimeout timeout = request_timeout(timeout_value);
  start.service.limits.total_timeout = timeout.timeout;
  start.problem = std::move(timeout.problem);
  return start;
}

}  // namespace plandesk
