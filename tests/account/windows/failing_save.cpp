#include "account/failing_save.h"

#include <windows.h>

namespace plandesk::testing {

struct FailingSave::Saved {
  HANDLE handle = INVALID_HANDLE_VALUE;
};

// Another handle lets the file be read but not replaced or deleted, so the
// save, which renames a new file over it, is refused while the read works.
FailingSave::FailingSave(const std::filesystem::path& file) : saved_(std::make_unique<Saved>()) {
  saved_->handle = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
}

FailingSave::~FailingSave() {
  if (saved_->handle != INVALID_HANDLE_VALUE) ::CloseHandle(saved_->handle);
}

}  // namespace plandesk::testing
