#pragma once
// Inside the POSIX implementation: what the writes wait on besides their
// descriptor.

namespace plandesk {

// Readable from the first caught signal on, and never drained; -1 before
// catch_stop_requests().
int stop_request_fd();

}  // namespace plandesk
