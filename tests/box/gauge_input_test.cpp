// textwin-box's gauge under input no script means to send: a flood of updates and a line with
// no end. Its memory stays bounded (the child's own peak, from /proc before its input ends),
// and the last update is what it shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace box {
namespace {

struct GaugeRun {
  int status = -1;      // the exit status; -1: killed or not ended
  long peak_kib = 0;    // the child's peak resident set, as the input ended
  std::string screens;  // what it wrote as text (no terminal)
};

// The peak resident set of a running process (VmHWM), in KiB; 0 where it cannot be read.
long PeakKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) {
      return std::stol(line.substr(6));
    }
  }
  return 0;
}

// The gauge without a terminal, fed piece again and again for the time given (then the end
// of the input), the screens written to a file.
GaugeRun FeedGauge(const std::string& piece, std::chrono::milliseconds feeding) {
  const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                    ("textwin-box-gauge-" + std::to_string(getpid()) + ".txt");
  int input[2];
  EXPECT_EQ(pipe(input), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_addclose(&actions, input[1]);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {TEXTWIN_BOX, "--gauge", "Copying...", "10", "50", "0"};
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, TEXTWIN_BOX, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(input[0]);
  GaugeRun run;
  if (spawned != 0) {
    ADD_FAILURE() << "could not start " << TEXTWIN_BOX;
    close(input[1]);
    return run;
  }
  // Feed until the time is up; the pipe's writer blocks while the gauge does not read.
  signal(SIGPIPE, SIG_IGN);
  std::string block;
  while (!piece.empty() && block.size() < size_t{64} * 1024) {
    block += piece;
  }
  const auto end = std::chrono::steady_clock::now() + feeding;
  fcntl(input[1], F_SETFL, O_NONBLOCK);
  while (!block.empty() && std::chrono::steady_clock::now() < end) {
    if (write(input[1], block.data(), block.size()) < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  run.peak_kib = PeakKib(pid);
  close(input[1]);
  int status = 0;
  // The end of the input ends the gauge; it is killed if it does not end.
  std::atomic<bool> ended = false;
  std::thread watchdog([&] {
    for (int i = 0; i < 100 && !ended; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended) {
      kill(pid, SIGKILL);
    }
  });
  waitpid(pid, &status, 0);
  ended = true;
  watchdog.join();
  if (WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  }
  std::ifstream file(out);
  run.screens.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  std::filesystem::remove(out);
  return run;
}

TEST(GaugeInput, AFloodAndAnEndlessLineKeepTheMemoryBounded) {
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer's allocator keeps and maps memory of its own as a program allocates
  // and frees: a peak there is the sanitizer's. The build without it (the same CI run) checks.
  GTEST_SKIP() << "peak memory is the address sanitizer's in this build";
#endif
  // A gauge fed one update, for its memory at rest.
  const GaugeRun quiet = FeedGauge("50\n", std::chrono::milliseconds(1));
  ASSERT_EQ(quiet.status, 0);
  ASSERT_GT(quiet.peak_kib, 0);
  struct Case {
    const char* what;
    std::string piece;
    const char* last_shown;  // nullptr: nothing besides the first screen
  };
  const Case cases[] = {
      {"a flood of updates (yes 50)", "50\n", "50%"},
      {"a line with no end", std::string(4096, 'a'), nullptr},
  };
  // At a megabyte a second or more for five seconds, a gauge that kept what it read would
  // grow by megabytes: a line is kept up to 64 KiB, and the input read in blocks.
  constexpr long kGrowthKib = 1536;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GaugeRun run = FeedGauge(c.piece, std::chrono::milliseconds(5000));
    EXPECT_EQ(run.status, 0);
    EXPECT_LT(run.peak_kib, quiet.peak_kib + kGrowthKib) << "quiet: " << quiet.peak_kib << " KiB";
    std::printf("%s: peak %ld KiB (quiet %ld KiB)\n", c.what, run.peak_kib, quiet.peak_kib);
    EXPECT_NE(run.screens.find("Copying..."), std::string::npos);
    if (c.last_shown != nullptr) {
      EXPECT_NE(run.screens.rfind(c.last_shown), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace box
