#pragma once
// The service record a run of either executable starts from, before the
// login fills in the user: the window program and the headless mode build
// it alike.

#include <string>

#include "program/command_line.h"
#include "service/service_context.h"

namespace plandesk {

struct ServiceRecordStart {
  ServiceContext service;
  std::string problem;  // why the time-out's value was not used, for the user; "" otherwise
};

// The service's address of the command line and the request time-out of
// PLANDESK_REQUEST_TIMEOUT (`timeout_value`, null when unset; see
// request_timeout).
ServiceRecordStart service_record(const ProgramOptions& options, const char* timeout_value);

}  // namespace plandesk
