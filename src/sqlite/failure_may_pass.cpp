#include "sqlite/failure_may_pass.h"

#include <sqlite3.h>

#include <cerrno>

namespace plandesk::sqlite {

bool system_failure_may_pass(int error_number) {
  switch (error_number) {
    case ENOSPC:
#ifdef EDQUOT  // not every C library knows disk quotas
    case EDQUOT:
#endif
    case EFBIG:  // a file size limit: space, as far as the program can tell
    case EIO:
    case EAGAIN:
    case EBUSY:
    case EINTR:
    case ENOMEM:
    case EMFILE:
    case ENFILE:
    case ENOLCK:
    case ETIMEDOUT:
#ifdef ESTALE  // nor network file handles gone stale
    case ESTALE:
#endif
      return true;
    default:
      return false;
  }
}

bool failure_may_pass(int rc, int system_error) {
  switch (rc & 0xff) {
    case SQLITE_FULL:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_PROTOCOL:
    case SQLITE_INTERRUPT:
      return true;
    case SQLITE_IOERR:
      // An I/O error with a cause that stays (a denied lock, say) does not.
      return system_error == 0 || system_failure_may_pass(system_error);
    case SQLITE_CANTOPEN:
      // Mostly a missing or forbidden file; a full disk when the shared
      // memory file of a WAL store cannot be made.
      return system_error != 0 && system_failure_may_pass(system_error);
    default:
      return false;
  }
}

}  // namespace plandesk::sqlite
