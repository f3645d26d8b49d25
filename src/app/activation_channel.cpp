#include "app/activation_channel.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <algorithm>
#include <thread>

#include "app/activation_peer.h"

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

}  // namespace

ActivationServer::ActivationServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      // Another user (root reaching into the folder, say) gets no window.
      if (!activation::client_is_this_user(socket->socketDescriptor())) {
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
    std::this_thread::sleep_for(connect_retry_pause);
  }
  if (!activation::server_is_this_user(name, socket.socketDescriptor())) return false;
  socket.write(request_line);
  if (!socket.waitForBytesWritten(left())) return false;
  while (!socket.canReadLine())
    if (!socket.waitForReadyRead(left())) return false;
  return socket.readLine(longest_line + 1) == answer_line;
}

}  // namespace plandesk
