// The demo program run with no terminal: keys through a pipe, each page read back as the text
// the program writes for every screen that waits for a key.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/demo_fixture.h"

namespace {

constexpr int kScreenLines = 25;
constexpr int kTimeoutMs = 20000;

struct DemoRun {
  std::vector<std::string> screens;  // 25 lines each
  int status = -1;                   // exit status, or -1 when it did not exit normally
};

// Runs the demo in its own session (no controlling terminal). After each screen, keys(i)
// gives the bytes to type; an empty string closes the input.
DemoRun RunDemo(const std::function<std::string(size_t)>& keys) {
  DemoRun run;
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe";
    return run;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    dup2(in[0], 0);
    dup2(out[1], 1);
    execl(TEXTWIN_DEMO, "textwin-demo", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  signal(SIGPIPE, SIG_IGN);
  int key_fd = in[1];
  std::string pending;
  int lines = 0;
  char buffer[4096];
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, kTimeoutMs) <= 0) {
      ADD_FAILURE() << "the demo wrote nothing for " << kTimeoutMs << " ms";
      kill(pid, SIGKILL);
      break;
    }
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) {
      break;
    }
    for (ssize_t i = 0; i < got; ++i) {
      pending += buffer[i];
      if (buffer[i] == '\n' && ++lines == kScreenLines) {
        run.screens.push_back(pending);
        pending.clear();
        lines = 0;
        const std::string typed = key_fd >= 0 ? keys(run.screens.size() - 1) : "";
        if (typed.empty() && key_fd >= 0) {
          close(key_fd);
          key_fd = -1;
        } else if (!typed.empty()) {
          EXPECT_EQ(write(key_fd, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        }
      }
    }
  }
  EXPECT_TRUE(pending.empty()) << "a partial screen: " << pending;
  if (key_fd >= 0) {
    close(key_fd);
  }
  close(out[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return run;
}

using demo_test::Fixture;

std::string FirstLine(const std::string& screen) {
  return screen.substr(0, screen.find('\n'));
}

TEST(Demo, SpaceTakesItThroughEveryPageToItsEnd) {
  const DemoRun run = RunDemo([](size_t) { return std::string(" "); });
  EXPECT_EQ(run.status, 0);
  // WinClear and the stack wait twice: before and after.
  const std::vector<std::string> pages = {"1/9", "2/9", "3/9", "4/9", "5/9", "5/9",
                                          "6/9", "7/9", "8/9", "9/9", "9/9"};
  ASSERT_EQ(run.screens.size(), pages.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string header = FirstLine(run.screens[i]);
    EXPECT_TRUE(header.starts_with(pages[i] + " ")) << header;
    EXPECT_TRUE(header.ends_with("Space/Enter: next  Esc: quit")) << header;
  }
  struct Chosen {
    size_t screen;
    const char* fixture;
  };
  for (const Chosen& c : {Chosen{0, "frames.txt"}, Chosen{3, "text.txt"},
                          Chosen{5, "after_clear.txt"}, Chosen{10, "stack_removed.txt"}}) {
    SCOPED_TRACE(c.fixture);
    EXPECT_EQ(run.screens[c.screen], Fixture(c.fixture));
  }
}

TEST(Demo, KeysThatEndOrMoveOn) {
  struct Case {
    const char* name;
    std::function<std::string(size_t)> keys;
    size_t screens;
  };
  const Case cases[] = {
      {"Escape on the second page", [](size_t i) { return std::string(i == 0 ? "\r" : "\x1b"); },
       2},
      {"end of input on the first page", [](size_t) { return std::string(); }, 1},
      // Other keys are passed over; the page goes on waiting.
      {"other keys, then Escape", [](size_t i) { return std::string(i == 0 ? "xq1 " : "a\x1b"); },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DemoRun run = RunDemo(c.keys);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.screens.size(), c.screens);
  }
}

}  // namespace
