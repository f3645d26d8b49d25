// Keeps Wine's desktop process alive for a whole test run. Wine starts it
// for the first program that needs a desktop and ends it a while after the
// last one has gone; started by a test, it inherits that test's output and
// holds ctest waiting on it long after the test has ended. Started first,
// by this program with its output going nowhere, it serves every test.
// Runs until it is killed.

#include <windows.h>

int main() {
  GetDesktopWindow();
  Sleep(INFINITE);
}
