#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "app/activation_channel.h"
#include "app/activation_peer.h"

namespace plandesk {
namespace {

// A folder where nobody but this user can put a socket or replace one: a
// folder of the user's own that no one else may write in. `foreign_bits`
// are the mode bits others must lack.
bool is_users_own_folder(const std::string& path, mode_t foreign_bits) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & foreign_bits) == 0;
}

bool fits_socket_address(const std::string& path) {
  return path.size() < sizeof(sockaddr_un::sun_path);
}

// The socket's folder under the shared temporary folder: made owner-only
// when missing, refused when another user made it first or opened it up.
std::string private_temporary_folder() {
  const std::string folder =
      QFile::encodeName(QDir::tempPath()).toStdString() + "/plandesk-" + std::to_string(::geteuid());
  if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return {};
  return is_users_own_folder(folder, S_IRWXG | S_IRWXO) ? folder : std::string();
}

// The user named by the socket file and the one at the other end of the
// connection both have to be this user: a socket found where another user
// could have put it is nobody's to trust.
bool peer_is_this_user(qintptr descriptor) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return descriptor >= 0 &&
         ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         size == sizeof peer && peer.uid == ::geteuid();
}

bool socket_file_is_this_users(const QString& name) {
  struct stat info {};
  return ::lstat(QFile::encodeName(name).constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
         info.st_uid == ::geteuid();
}

}  // namespace

namespace activation {

bool client_is_this_user(qintptr descriptor) {
  return peer_is_this_user(descriptor);
}

// Checked after connecting, so the file looked at is the one connected to,
// unless it was swapped between: the peer's own id settles that.
bool server_is_this_user(const QString& name, qintptr descriptor) {
  return socket_file_is_this_users(name) && peer_is_this_user(descriptor);
}

}  // namespace activation

QString activation_channel_name(const std::filesystem::path& data_dir) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::canonical(data_dir, ec);
  if (ec) folder = std::filesystem::absolute(data_dir, ec).lexically_normal();
  const QByteArray uid = QByteArray::number(static_cast<qulonglong>(::getuid()));
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(uid);
  hash.addData(QByteArrayView("\0", 1));
  hash.addData(QByteArray::fromStdString(folder.string()));
  const std::string file =
      "plandesk-" + uid.toStdString() + "-" + hash.result().toHex().left(32).toStdString();
  // Whoever can create the socket file can answer a second start in the
  // program's place, so it lies only in a folder no other user can write
  // in: the runtime folder when it is really the user's own (owner-only as
  // its standard asks), else an owner-only folder in the temporary folder,
  // else the data folder itself. Each is tried in turn only when the one
  // before is unusable or its path too long for a socket address, so both
  // starts on a folder come to the same place.
  std::vector<std::string> places;
  const std::string runtime = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();
  if (runtime.starts_with('/') && is_users_own_folder(runtime, S_IRWXG | S_IRWXO)) places.push_back(runtime);
  if (std::string temporary = private_temporary_folder(); !temporary.empty()) places.push_back(temporary);
  if (is_users_own_folder(folder.string(), S_IWGRP | S_IWOTH)) places.push_back(folder.string());
  for (const std::string& place : places) {
    const std::string path = place + "/" + file;
    if (fits_socket_address(path)) return QFile::decodeName(QByteArray::fromStdString(path));
  }
  // Nowhere safe: no socket, so a second start says the folder is in use.
  return {};
}

}  // namespace plandesk
