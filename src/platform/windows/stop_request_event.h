#pragma once
// Inside the Windows implementation: what the writes wait on besides their
// handle.

#include <windows.h>

namespace plandesk {

// Set from the first stop request on, never reset; null before
// catch_stop_requests().
HANDLE stop_request_event();

}  // namespace plandesk
