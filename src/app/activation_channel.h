#pragma once
// How a second start of the window program on a data folder hands over to
// the program that already runs on it: it asks over a local socket that the
// running program answers by bringing its window to the front, and ends.
//
// The socket is named for the folder's canonical path and the user's id, so
// two folders or two users never reach each other's program. Whoever could
// create that socket file could answer in the program's place, so it lies
// only in a folder no other user can write in (the user's runtime folder,
// else an owner-only folder of the temporary folder, else the data folder),
// and each end trusts only a peer of the same user. Only the program
// holding the folder's lock listens on it, which also makes a socket file
// left behind by a crash safe to remove.

#include <QObject>
#include <QString>
#include <chrono>
#include <filesystem>

class QLocalServer;

namespace plandesk {

// The socket of `data_dir`, which must exist; empty when no folder fit for
// it was found.
QString activation_channel_name(const std::filesystem::path& data_dir);

class ActivationServer : public QObject {
  Q_OBJECT
 public:
  explicit ActivationServer(QObject* parent = nullptr);
  ~ActivationServer() override;

  // False when the socket could not be made: a second start then finds no
  // one to hand over to and says the folder is in use, as it would without
  // this channel.
  bool listen(const QString& name);

 signals:
  // A second start asked for the window. It has been told so already.
  void activation_requested();

 private:
  QLocalServer* server_ = nullptr;
};

// Asks the program listening on `name` for its window and waits for its
// answer. False when nobody answered within `patience`: no program listens
// (a headless run holds the folder) or it does not answer; false too when
// the socket or its listener is another user's. Blocks; called
// before the event loop runs. Connections refused within the first moments
// are tried again, for a program that has just locked the folder and not yet
// opened its socket.
bool request_activation(const QString& name,
                        std::chrono::milliseconds patience = std::chrono::milliseconds(3000));

}  // namespace plandesk
