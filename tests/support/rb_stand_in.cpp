// Stands in for the main application in tests: says that it started, with its process id,
// argv[0], its argument count and whether ERROR.DAT is still there, then exits with the status
// in RB_STAND_IN_STATUS (0 when unset). On Windows it also says how it found the console: the
// input mode and whether the cursor shows, so a test sees that the console was given back.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char** argv) {
  const bool error_file_left = access("ERROR.DAT", F_OK) == 0;
  std::printf("RB.EXE started pid=%d argv0=%s argc=%d error_dat=%s", static_cast<int>(getpid()),
              argc > 0 ? argv[0] : "", argc, error_file_left ? "present" : "gone");
#ifdef _WIN32
  DWORD input_mode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &input_mode);
  GetConsoleCursorInfo(GetStdHandle(STD_OUTPUT_HANDLE), &cursor);
  std::printf(" console_input_mode=0x%lx cursor_visible=%d", static_cast<unsigned long>(input_mode),
              cursor.bVisible != 0 ? 1 : 0);
#endif
  std::printf("\n");
  const char* status = std::getenv("RB_STAND_IN_STATUS");
  return status != nullptr ? std::atoi(status) : 0;
}
