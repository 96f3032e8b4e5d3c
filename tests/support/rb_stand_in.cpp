// Stands in for the main application in tests: says that it started, with its process id,
// argv[0], its argument count and whether ERROR.DAT is still there, then exits 0.
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  const bool error_file_left = access("ERROR.DAT", F_OK) == 0;
  std::printf("RB.EXE started pid=%d argv0=%s argc=%d error_dat=%s\n", static_cast<int>(getpid()),
              argc > 0 ? argv[0] : "", argc, error_file_left ? "present" : "gone");
  return 0;
}
