#pragma once
// Whether a failed file or database operation may succeed when tried again
// later with nothing mended: a full disk or quota, an I/O error, a lock held
// by another program, no memory or file handles to spare. Permissions, a
// read-only file or folder, a file of the wrong kind or content stay as they
// are until someone mends them. A service that fails at start can be
// restarted for the first kind and must not be for the second.

namespace plandesk::sqlite {

// For an errno value.
bool system_failure_may_pass(int error_number);

// For a SQLite result code (primary or extended) and the errno value behind
// it (0 when unknown): a full disk, I/O, busy or locked database passes, and
// a file that could not be opened passes when its errno says so.
bool failure_may_pass(int rc, int system_error);

}  // namespace plandesk::sqlite
