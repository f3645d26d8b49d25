// Which failures a restart may get past and which need mending first.
#include "sqlite/failure_may_pass.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>

namespace plandesk::sqlite {
namespace {

// Each case pairs a SQLite result code, extended where one is given, with the errno seen beside
// it, and 0 stands for an errno not known. The same 0 does not decide the same way everywhere:
// SQLITE_FULL or SQLITE_IOERR with 0 may pass, while SQLITE_CANTOPEN with 0 may not. Only a
// CANTOPEN caused by a full disk or by too many open files passes.
TEST(FailureMayPass, DecidesBySqliteCodeAndTheErrnoBehindIt) {
  struct Case {
    const char* what;
    int rc;
    int system_error;
    bool may_pass;
  } cases[] = {
      {"full disk", SQLITE_FULL, ENOSPC, true},
      {"full disk, errno unknown", SQLITE_FULL, 0, true},
      {"write error", SQLITE_IOERR_WRITE, EIO, true},
      {"file size limit", SQLITE_IOERR_WRITE, EFBIG, true},
#ifdef EDQUOT  // a system without disk quotas has no number for them
      {"quota", SQLITE_IOERR_FSYNC, EDQUOT, true},
#endif
      {"I/O error, errno unknown", SQLITE_IOERR, 0, true},
      {"busy", SQLITE_BUSY, 0, true},
      {"busy in recovery", SQLITE_BUSY_RECOVERY, 0, true},
      {"locked", SQLITE_LOCKED, 0, true},
      {"no memory", SQLITE_NOMEM, ENOMEM, true},
      {"shared memory file on a full disk", SQLITE_CANTOPEN, ENOSPC, true},
      {"too many open files", SQLITE_CANTOPEN, EMFILE, true},
      {"lock denied for good", SQLITE_IOERR_LOCK, EACCES, false},
      {"read-only file system", SQLITE_IOERR_WRITE, EROFS, false},
      {"forbidden file", SQLITE_CANTOPEN, EACCES, false},
      {"a folder where the file should be", SQLITE_CANTOPEN_ISDIR, EISDIR, false},
      {"cannot open, errno unknown", SQLITE_CANTOPEN, 0, false},
      {"read-only database", SQLITE_READONLY, 0, false},
      {"read-only folder", SQLITE_READONLY_DIRECTORY, 0, false},
      {"permission", SQLITE_PERM, EPERM, false},
      {"not a database", SQLITE_NOTADB, 0, false},
      {"corrupt", SQLITE_CORRUPT, 0, false},
      {"schema error", SQLITE_ERROR, 0, false},
  };
  // The case's label goes into the failure message, so a failing row can be named.
  for (const auto& c : cases) EXPECT_EQ(failure_may_pass(c.rc, c.system_error), c.may_pass) << c.what;
}

// Unlike the code-and-errno test above, 0 here is among the errnos that stay.
TEST(FailureMayPass, DecidesByErrno) {
  for (const int passing : {ENOSPC, EFBIG, EIO, EAGAIN, EBUSY, EINTR, ENOMEM, EMFILE, ENFILE})
    EXPECT_TRUE(system_failure_may_pass(passing)) << passing;
#ifdef EDQUOT
  // Guarded like the table above, since a system without disk quotas has no EDQUOT.
  EXPECT_TRUE(system_failure_may_pass(EDQUOT));
#endif
  // Besides permission and read-only failures, path faults stay: a missing entry, a name too long,
  // a loop of links, or a file where a folder should be (or a folder where a file should be).
  for (const int staying : {0, EACCES, EPERM, EROFS, ENOTDIR, EISDIR, ENOENT, ENAMETOOLONG, ELOOP})
    EXPECT_FALSE(system_failure_may_pass(staying)) << staying;
}

}  // namespace
}  // namespace plandesk::sqlite
