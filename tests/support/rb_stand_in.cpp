// Stands in for the main application in tests: says that it started, with its process id,
// argv[0], its argument count and whether ERROR.DAT is still there, then exits with the status
// in RB_STAND_IN_STATUS (0 when unset). On Windows it also says how it found the console: the
// input mode and whether the cursor shows, so a test sees that the console was given back.
// Elsewhere, with RB_STAND_IN_SIGNALS set, it also says how it found its signals: the numbers
// of those ignored and of those blocked (" ignored=1,12 blocked=14"; "-" for none).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

namespace {

#ifndef _WIN32
// The signals for which found(sig) holds, as "1,12", or "-".
template <typename Found>
void PrintSignals(const char* label, Found found) {
  std::printf(" %s=", label);
  const char* separator = "";
  for (int sig = 1; sig < NSIG; ++sig) {
    if (found(sig)) {
      std::printf("%s%d", separator, sig);
      separator = ",";
    }
  }
  if (*separator == '\0') {
    std::printf("-");
  }
}

void PrintSignalState() {
  sigset_t blocked;
  sigprocmask(SIG_SETMASK, nullptr, &blocked);
  PrintSignals("ignored", [](int sig) {
    struct sigaction action {};
    return sigaction(sig, nullptr, &action) == 0 && (action.sa_flags & SA_SIGINFO) == 0 &&
           action.sa_handler == SIG_IGN;
  });
  PrintSignals("blocked", [&](int sig) { return sigismember(&blocked, sig) == 1; });
}
#endif

}  // namespace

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
#else
  if (std::getenv("RB_STAND_IN_SIGNALS") != nullptr) {
    PrintSignalState();
  }
#endif
  std::printf("\n");
  const char* status = std::getenv("RB_STAND_IN_STATUS");
  return status != nullptr ? std::atoi(status) : 0;
}
