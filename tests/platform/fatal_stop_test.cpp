#include "platform/fatal_stop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/pause.h"
#include "support/forked_child.h"
#include "support/pty_pair.h"
#include "textwin/pc/recording_host.h"

namespace platform {
namespace {

using textwin::pc::HostEvent;

// A terminal whose input flush runs a check.
class FlushingTerminal final : public textwin::pc::HandOver {
 public:
  explicit FlushingTerminal(std::function<void()> on_flush) : on_flush_(std::move(on_flush)) {}
  void BeforeStart() override {}
  void AfterFailedStart() override {}
  void FlushInput() override { on_flush_(); }

 private:
  std::function<void()> on_flush_;
};

class FatalStopTest : public ::testing::Test {
 protected:
  void SetUp() override { textwin::pc::TheMachine().PowerOn(3); }

  // Runs the stop and gives the exit status the host was asked for.
  int Stop(bool interactive, const std::function<void()>& flush = {}) {
    FlushingTerminal terminal(flush);
    try {
      FatalStop("File not found", "run", 42, interactive, flush ? &terminal : nullptr);
    } catch (const textwin::pc::ProgramExit& exit) {
      return exit.status;
    }
  }

  // The row of the screen as text, without trailing blanks.
  std::string Row(int row) const {
    std::string text;
    for (int col = 0; col < textwin::pc::kColumns; ++col) {
      text += static_cast<char>(machine.PageCell((row - 1) * textwin::pc::kColumns + col) & 0xFF);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  textwin::pc::RecordingHost host;
};

TEST_F(FatalStopTest, WritesOneLineAndEndsWithStatusOneWhenNobodyWatches) {
  machine.PushKey(textwin::pc::CharKey('x'));  // left alone: there is no key wait
  EXPECT_EQ(Stop(false), 1);
  EXPECT_EQ(host.ConsoleText(), "File not found in module run at line 42\r\n");
  EXPECT_EQ(host.Count(HostEvent::kKeyWait), 0);
  EXPECT_TRUE(machine.KeyWaiting());
  EXPECT_EQ(Row(1), "File not found in module run at line 42");
  EXPECT_EQ(machine.CursorRow(), 2);
  EXPECT_EQ(machine.CursorColumn(), 1);
  EXPECT_EQ(host.records().back().event, HostEvent::kExit);
}

TEST_F(FatalStopTest, InteractiveStopEmptiesTheKeyboardAndWaitsForANewKey) {
  machine.PushKey(textwin::pc::CharKey('x'));  // typed before the stop: must not dismiss it
  host.Type(textwin::pc::CharKey('y'));
  std::vector<std::string> order;
  const int status = Stop(true, [&] {
    order.push_back(host.ConsoleText());
    order.push_back(machine.KeyWaiting() ? "keys still waiting" : "keyboard empty");
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(host.ConsoleText(),
            "File not found in module run at line 42\r\nHit any key to return to system");
  // The terminal's input was dropped after the prompt, then the machine's buffer.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], host.ConsoleText());
  EXPECT_EQ(order[1], "keys still waiting");
  EXPECT_EQ(host.Count(HostEvent::kKeyWait), 1);  // 'x' was flushed, 'y' was waited for
  EXPECT_FALSE(machine.KeyWaiting());
  EXPECT_EQ(Row(2), "Hit any key to return to system");
}

TEST_F(FatalStopTest, EndOfInputEndsTheInteractiveWait) {
  EXPECT_EQ(Stop(true), 1);  // no flush hook, no key: still ends
  // One wait and no more: the end of input is taken as the answer instead of asking again.
  EXPECT_EQ(host.Count(HostEvent::kKeyWait), 1);
}

// A host whose Exit really ends the process with the status, as a program's host does.
class ExitingHost : public textwin::pc::RecordingHost {
 public:
  // _exit skips the exit handlers and stdio buffers that the forked child inherited from the test
  // process.
  [[noreturn]] void Exit(int status) override { _exit(status); }
};

TEST(FatalStopExitTest, TheProcessEndsWithStatusOne) {
  const pid_t pid = fork();
  if (pid == 0) {
    ExitingHost host;
    textwin::pc::TheMachine().PowerOn(3);
    FatalStop("Overflow", "intake", 7, false);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(FatalStopTerminalTest, InteractiveOnlyWhenKeyboardAndScreenAreTerminals) {
  struct Case {
    const char* what;
    bool input_tty;
    bool output_tty;
    bool interactive;
  };
  const std::vector<Case> cases = {
      {"both terminals", true, true, true},
      {"input redirected", false, true, false},
      {"output redirected", true, false, false},
      {"neither", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const pty::Pair pty;
    // The child replaces its own standard input and output, so the test's stay as they are. It
    // exits with 1 or 0 for the answer and with 90 if the setup failed, which matches neither
    // expectation.
    const int status = forked_child::Run([&] {
      const int null = open("/dev/null", O_RDWR);
      if (null < 0) {
        _exit(90);
      }
      dup2(c.input_tty ? pty.slave() : null, STDIN_FILENO);
      dup2(c.output_tty ? pty.slave() : null, STDOUT_FILENO);
      _exit(KeyboardAndScreenAreTerminals() ? 1 : 0);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.interactive ? 1 : 0);
  }
}

// The stop's pause, in which keys typed at the message are still flushed, is a real one: it
// ends no sooner than its time, a signal caught meanwhile (its handler without SA_RESTART, so
// the sleep is cut short) included. Only the least time is checked, which no load can make
// fail.
TEST(FatalStopPauseTest, ThePauseTakesItsWholeTimeThroughASignal) {
  static volatile sig_atomic_t alarms = 0;
  struct sigaction action {};
  action.sa_handler = [](int) { alarms = alarms + 1; };
  struct sigaction found {};
  ASSERT_EQ(sigaction(SIGALRM, &action, &found), 0);
  const itimerval soon{{0, 0}, {0, 20'000}};
  const auto before = std::chrono::steady_clock::now();
  ASSERT_EQ(setitimer(ITIMER_REAL, &soon, nullptr), 0);
  Pause(kFatalPauseMs);
  const auto after = std::chrono::steady_clock::now();
  const itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &found, nullptr);
  EXPECT_EQ(alarms, 1) << "the signal came during the pause";
  EXPECT_GE(after - before, std::chrono::milliseconds(kFatalPauseMs));
}

TEST(FatalStopModuleTest, ModuleIsTheSourceFileStem) {
  // Only the last extension goes, so "archive.tar.gz" keeps ".tar". Both kinds of slash end a
  // folder name, a dot inside a folder name does not count, and a leading dot is part of the name.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"reporter/run.cpp", "run"}, {"/src/app/system_platform.cpp", "system_platform"},
      {"intake.cpp", "intake"},    {"dir.d/file", "file"},
      {"a\\b\\c.cc", "c"},         {"archive.tar.gz", "archive.tar"},
      {".hidden", ".hidden"},      {"", ""},
  };
  for (const auto& [file, module] : cases) {
    SCOPED_TRACE(file);
    EXPECT_EQ(ModuleName(file), module);
  }
}

}  // namespace
}  // namespace platform
