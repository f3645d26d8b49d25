/*
 * Makes sure the data folder exists as a directory, creating missing parents and the folder
 * itself, and reports a failure in Chinese for the user.
 */
#include "program/data_folder.h"

#include "platform/error_text.h"
#include "platform/path_text.h"
#include "platform/private_files.h"

namespace plandesk {

DataFolderStatus prepare_data_folder(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return {};
  if (fs::exists(folder, ec)) return {false, "数据目录不是文件夹：" + path_utf8(folder)};
  const fs::path parent = folder.parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  // A failed creation is ignored when a folder is there afterwards, for example one made meanwhile
  // by another process.
  if (const auto made = make_private_folder(folder); made && !fs::is_directory(folder, ec))
    return {false, "无法建立数据目录 " + path_utf8(folder) + "：" + error_text(made)};
  return {};
}

}  // namespace plandesk
