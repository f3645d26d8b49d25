#include <windows.h>
// windows.h first: sddl.h needs its types.
#include <sddl.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/activation_channel.h"
#include "app/activation_peer.h"

namespace plandesk {
namespace {

// The TOKEN_USER of a process's token; empty when it cannot be read.
std::vector<unsigned char> token_user(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> user(size);
  if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size)) user.clear();
  CloseHandle(token);
  return user;
}

PSID sid_of(std::vector<unsigned char>& user) {
  return reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
}

bool process_is_this_user(ULONG process_id) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
  if (process == nullptr) return false;
  std::vector<unsigned char> theirs = token_user(process);
  CloseHandle(process);
  std::vector<unsigned char> ours = token_user(GetCurrentProcess());
  return !theirs.empty() && !ours.empty() && EqualSid(sid_of(theirs), sid_of(ours));
}

// The user's security identifier as text ("S-1-5-21-..."), which names the
// user on every Windows, whatever the account is called.
QByteArray this_users_sid() {
  std::vector<unsigned char> user = token_user(GetCurrentProcess());
  if (user.empty()) return {};
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(sid_of(user), &text)) return {};
  const QByteArray sid = QString::fromWCharArray(text).toUtf8();
  LocalFree(text);
  return sid;
}

}  // namespace

namespace activation {

bool client_is_this_user(qintptr descriptor) {
  ULONG process_id = 0;
  return GetNamedPipeClientProcessId(reinterpret_cast<HANDLE>(descriptor), &process_id) &&
         process_is_this_user(process_id);
}

// Pipe names are one namespace for the whole machine, so another user may
// have made the pipe first: its listener's user settles it.
bool server_is_this_user(const QString&, qintptr descriptor) {
  ULONG process_id = 0;
  return GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(descriptor), &process_id) &&
         process_is_this_user(process_id);
}

}  // namespace activation

// A named pipe, limited to the user by the server (UserAccessOption) and
// named for the user and the folder, so two folders or two users never
// reach each other's program. Paths are compared without case, as the file
// system does.
QString activation_channel_name(const std::filesystem::path& data_dir) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::canonical(data_dir, ec);
  if (ec) folder = std::filesystem::absolute(data_dir, ec).lexically_normal();
  const QByteArray sid = this_users_sid();
  if (sid.isEmpty()) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(sid);
  hash.addData(QByteArrayView("\0", 1));
  hash.addData(QString::fromStdWString(folder.wstring()).toLower().toUtf8());
  return QStringLiteral("plandesk-%1-%2")
      .arg(QString::fromUtf8(sid), QString::fromLatin1(hash.result().toHex().left(32)));
}

}  // namespace plandesk
