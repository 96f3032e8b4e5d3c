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
#include <optional>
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

// How the demo's input comes, and how it writes its screens.
struct DemoInput {
  // All of the input at once, typed before the demo starts and then closed (keys is not
  // asked then).
  std::optional<std::string> typed_ahead;
  // TEXTWIN_TEXT_ATTRIBUTES=1: every screen is followed by its attribute layer.
  bool attributes = false;
};

// Runs the demo in its own session (no controlling terminal). After each screen, keys(i)
// gives the bytes to type; an empty string closes the input.
DemoRun RunDemo(const std::function<std::string(size_t)>& keys, const DemoInput& input = {}) {
  DemoRun run;
  // 25 glyph lines, and with the attributes a legend and 25 rows.
  const int screen_lines = input.attributes ? 2 * kScreenLines + 1 : kScreenLines;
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
    if (input.attributes) {
      setenv("TEXTWIN_TEXT_ATTRIBUTES", "1", 1);
    }
    execl(TEXTWIN_DEMO, "textwin-demo", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  signal(SIGPIPE, SIG_IGN);
  int key_fd = in[1];
  if (input.typed_ahead) {
    const std::string& typed = *input.typed_ahead;
    EXPECT_EQ(write(key_fd, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    close(key_fd);
    key_fd = -1;
  }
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
      if (buffer[i] == '\n' && ++lines == screen_lines) {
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

// Every screen a key wait waits on is written, whatever the timing of the input: all keys
// typed ahead give the same screens as one key typed after each screen. With the attribute
// layer on, each screen's glyph lines are the same, and its layer names the header's look.
TEST(Demo, SameInputSameScreensHoweverTheKeysArrive) {
  const DemoRun one_at_a_time = RunDemo([](size_t) { return std::string(" "); });
  const DemoRun typed_ahead = RunDemo({}, {.typed_ahead = std::string(10, ' ')});
  EXPECT_EQ(typed_ahead.status, 0);
  ASSERT_EQ(one_at_a_time.screens.size(), 11u);
  EXPECT_EQ(typed_ahead.screens, one_at_a_time.screens);

  const DemoRun with_attributes =
      RunDemo({}, {.typed_ahead = std::string(10, ' '), .attributes = true});
  EXPECT_EQ(with_attributes.status, 0);
  ASSERT_EQ(with_attributes.screens.size(), one_at_a_time.screens.size());
  for (size_t i = 0; i < with_attributes.screens.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string& screen = with_attributes.screens[i];
    EXPECT_TRUE(screen.starts_with(one_at_a_time.screens[i])) << screen;
    // The layer: the legend, then row 1 (the header, black on light grey) in one symbol.
    std::istringstream layer(screen.substr(one_at_a_time.screens[i].size()));
    std::string legend;
    std::string row1;
    std::getline(layer, legend);
    std::getline(layer, row1);
    ASSERT_EQ(row1.size(), 82u) << row1;
    EXPECT_EQ(row1, "|" + std::string(80, row1[1]) + "|");
    EXPECT_NE(legend.find(std::string(" ") + row1[1] + "=70"), std::string::npos) << legend;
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
