// The data folder's lock on Windows: another process is refused while one
// holds it, and the system drops it with a process killed while holding
// it; a program the holder starts never keeps it.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "program/data_folder_lock.h"
#include "program/data_folder_lock_fixture.h"

namespace plandesk {
namespace {

namespace fs = std::filesystem;

// folder_lock_holder.exe, built beside this test, run on a folder with
// pipes for its standard input and output.
class HolderProcess {
 public:
  explicit HolderProcess(const fs::path& folder) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE child_in = nullptr;
    HANDLE child_out = nullptr;
    if (!::CreatePipe(&child_in, &to_child_, &inherited, 0) ||
        !::CreatePipe(&from_child_, &child_out, &inherited, 0))
      return;
    // The ends this process keeps stay here.
    ::SetHandleInformation(to_child_, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(from_child_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = child_in;
    start.hStdOutput = child_out;
    start.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = L"\"" + holder_path().wstring() + L"\" \"" + folder.wstring() + L"\"";
    // Every inheritable handle goes along, as with a program the real
    // holder would start.
    started_ = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                                &process_);
    ::CloseHandle(child_in);
    ::CloseHandle(child_out);
  }
  ~HolderProcess() {
    if (started_) {
      kill();
      ::CloseHandle(process_.hThread);
      ::CloseHandle(process_.hProcess);
    }
    if (to_child_) ::CloseHandle(to_child_);
    if (from_child_) ::CloseHandle(from_child_);
  }
  HolderProcess(const HolderProcess&) = delete;
  HolderProcess& operator=(const HolderProcess&) = delete;

  // 'y' when it holds the lock, 'n' when refused, 0 when it said nothing.
  char answer() {
    char byte = 0;
    DWORD got = 0;
    if (!started_ || !::ReadFile(from_child_, &byte, 1, &got, nullptr) || got != 1) return 0;
    return byte;
  }

  // Ends it at once, as a crash would: it releases nothing by itself.
  bool kill() {
    if (!started_ || killed_) return killed_;
    killed_ = ::TerminateProcess(process_.hProcess, 9) &&
              ::WaitForSingleObject(process_.hProcess, 60'000) == WAIT_OBJECT_0;
    return killed_;
  }

 private:
  static fs::path holder_path() {
    wchar_t own[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, own, MAX_PATH);
    return fs::path(own).parent_path() / L"folder_lock_holder.exe";
  }

  HANDLE to_child_ = nullptr;
  HANDLE from_child_ = nullptr;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
  bool killed_ = false;
};

TEST_F(DataFolderLockTest, LockOfAKilledProcessIsFreeAgain) {
  HolderProcess holder(folder.path());
  ASSERT_EQ(holder.answer(), 'y');
  const DataFolderLock refused(folder.path());
  EXPECT_FALSE(refused.held());
  EXPECT_TRUE(refused.in_use()) << refused.error();

  ASSERT_TRUE(holder.kill());
  const DataFolderLock after(folder.path());
  EXPECT_TRUE(after.held()) << after.error();
}

TEST_F(DataFolderLockTest, AProgramStartedByTheHolderDoesNotKeepTheLock) {
  DataFolderLock lock(folder.path());
  ASSERT_TRUE(lock.held()) << lock.error();
  HolderProcess started(folder.path());
  EXPECT_EQ(started.answer(), 'n');

  // The program lives on; the lock goes with its holder all the same.
  lock.release();
  const DataFolderLock again(folder.path());
  EXPECT_TRUE(again.held()) << again.error();
}

}  // namespace
}  // namespace plandesk
