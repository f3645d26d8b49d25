#include "app/activation_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

namespace plandesk {
namespace {

using Clock = std::chrono::steady_clock;

const QByteArray request_line = "activate\n";
const QByteArray answer_line = "ok\n";
// A request is one short line; anything longer is not ours.
constexpr qint64 longest_line = 64;
// A client that connects and never asks is dropped after this.
constexpr std::chrono::seconds idle_client_limit(5);
// How long a refused connection is tried again: the first program opens its
// socket right after locking the folder, so only a start in that moment
// needs it.
constexpr std::chrono::milliseconds connect_retry_limit(1000);
constexpr std::chrono::milliseconds connect_retry_pause(50);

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

ActivationServer::ActivationServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      // Another user (root reaching into the folder, say) gets no window.
      if (!peer_is_this_user(socket->socketDescriptor())) {
        socket->abort();
        continue;
      }
      QTimer::singleShot(idle_client_limit, socket, [socket] { socket->abort(); });
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
          if (socket->bytesAvailable() > longest_line) socket->abort();
          return;
        }
        if (socket->readLine(longest_line + 1) != request_line) {
          socket->abort();
          return;
        }
        // Answered first, so the second start can end while the window
        // comes up.
        socket->write(answer_line);
        socket->disconnectFromServer();
        emit activation_requested();
      });
    }
  });
}

ActivationServer::~ActivationServer() = default;

bool ActivationServer::listen(const QString& name) {
  if (name.isEmpty()) return false;
  // Only the holder of the folder's lock gets here, so a socket file of the
  // name is left from a program that ended without removing it.
  QLocalServer::removeServer(name);
  return server_->listen(name);
}

bool request_activation(const QString& name, std::chrono::milliseconds patience) {
  const auto start = Clock::now();
  const auto deadline = start + patience;
  const auto left = [&deadline] {
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(rest.count(), 0));
  };
  if (name.isEmpty()) return false;
  QLocalSocket socket;
  for (;;) {
    socket.connectToServer(name);
    if (socket.waitForConnected(left())) break;
    const auto error = socket.error();
    socket.abort();
    const bool not_yet =
        error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
    if (!not_yet || Clock::now() + connect_retry_pause >= std::min(deadline, start + connect_retry_limit))
      return false;
    // No event loop runs yet in the asking program: a plain pause.
    ::usleep(static_cast<useconds_t>(std::chrono::microseconds(connect_retry_pause).count()));
  }
  // Checked after connecting, so the file looked at is the one connected
  // to, unless it was swapped between: the peer's own id settles that.
  if (!socket_file_is_this_users(name) || !peer_is_this_user(socket.socketDescriptor())) return false;
  socket.write(request_line);
  if (!socket.waitForBytesWritten(left())) return false;
  while (!socket.canReadLine())
    if (!socket.waitForReadyRead(left())) return false;
  return socket.readLine(longest_line + 1) == answer_line;
}

}  // namespace plandesk
