// Takes the lock of the data folder named on its command line for the
// lock's tests and keeps it until it is killed or its standard input
// closes: writes "y" to standard output once it holds the lock, "n" when
// the lock was refused.

#include <cstdio>

#include "program/data_folder_lock.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const plandesk::DataFolderLock lock(argv[1]);
  std::fputc(lock.held() ? 'y' : 'n', stdout);
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return 0;
}
