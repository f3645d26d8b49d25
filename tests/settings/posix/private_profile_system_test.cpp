// Profiles on POSIX: saved for their owner only, also over a file an
// older version left readable by all; and files whose size the system
// does not tell (a FIFO), read while they grow.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "settings/private_profile.h"
#include "settings/secret_profile_run.h"
#include "support/temp_dir.h"

namespace plandesk {
namespace {

using testing::TempDir;
using testing::write_bytes;

TEST(PrivateProfile, SavesForTheOwnerOnly) {
  TempDir dir;
  const auto file = dir / "p.ini";
  write_bytes(file, "[a]\r\nkeep=me\r\n");
  ::chmod(file.c_str(), 0644);

  auto loaded = PrivateProfile::load(file);
  ASSERT_TRUE(loaded.profile) << loaded.error;
  ASSERT_TRUE(loaded.profile->write("a", "k", "v").ok);
  const auto saved = loaded.profile->save();
  ASSERT_TRUE(saved.ok) << saved.error;

  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A file whose size fstat does not tell: a FIFO, fed by a thread, read
// while it grows.
class FifoFeed {
 public:
  FifoFeed(const std::filesystem::path& fifo, std::string bytes) : bytes_(std::move(bytes)) {
    if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    writer_ = std::thread([this, fifo] {
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
      for (std::size_t done = 0; fd >= 0 && done < bytes_.size();) {
        const auto n = ::write(fd, bytes_.data() + done, bytes_.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      if (fd >= 0) ::close(fd);
    });
  }
  ~FifoFeed() { writer_.join(); }
  FifoFeed(const FifoFeed&) = delete;
  FifoFeed& operator=(const FifoFeed&) = delete;

 private:
  std::string bytes_;
  std::thread writer_;
};

TEST(PrivateProfile, ASecretFileGrowingWhileReadLeavesNoCopyInFreedMemory) {
  TempDir dir;
  const auto file = dir / "hydwdsys.sht";
  std::optional<SecretProfileRun> run;
  {
    FifoFeed feed(file, secret_profile_bytes());
    run = run_secret_profile(file, Secrecy::secret);
  }
  EXPECT_TRUE(run->read_back);
  ASSERT_TRUE(run->saved);
  EXPECT_EQ(run->copies, 0);
  EXPECT_TRUE(run->new_values_read_back);
}

// A file growing past the bound while it is read is refused like one that
// was that large from the start.
TEST(PrivateProfile, RefusesAFileThatGrowsPastOneMegabyteWhileRead) {
  TempDir dir;
  const auto file = dir / "fifo.ini";
  FifoFeed feed(file, "[a]\r\n" + std::string(profile_size_limit, '\n'));
  const auto loaded = PrivateProfile::load(file);
  EXPECT_FALSE(loaded.profile);
  EXPECT_TRUE(loaded.too_large);
  EXPECT_NE(loaded.error.find("1 MB"), std::string::npos) << loaded.error;
}

}  // namespace
}  // namespace plandesk
