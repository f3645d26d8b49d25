// The activation channel's named pipe: named for the user (the security
// identifier of the account) and the folder, the folder's name read as the
// file system reads it, without case.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/activation_channel.h"
#include "support/temp_dir.h"

namespace plandesk {
namespace {

TEST(ActivationChannel, IsNamedForTheUserAndTheFolderWhateverItsCase) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir / "Data");
  const QString name = activation_channel_name(dir / "Data");
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^plandesk-S-1-[0-9-]+-[0-9a-f]{32}$")).match(name).hasMatch())
      << qPrintable(name);
  EXPECT_EQ(activation_channel_name(dir / "DATA"), name);
  EXPECT_EQ(activation_channel_name(dir / "data"), name);
}

}  // namespace
}  // namespace plandesk
