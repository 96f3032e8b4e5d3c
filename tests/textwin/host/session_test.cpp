// The session's key waits on a pseudo-terminal: a wait with a time limit ends without a key
// when none comes, returns a key typed meanwhile, and sleeps rather than spins; a poll sees
// keys typed at the terminal.
#include "textwin/host/session.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/terminal_mirror.h"
#include "textwin/pc/keys.h"

namespace {

using host_test::TerminalDeviceOn;
using std::chrono::milliseconds;

// The CPU time (user and system) the process has used so far, in microseconds.
long long ProcessCpuMicroseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto us = [](timeval t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000 + t.tv_usec;
  };
  return us(usage.ru_utime) + us(usage.ru_stime);
}

TEST(SessionWaitTest, TimedWaitEndsWithoutAKeyAndSpendsNoCpuMeanwhile) {
  pty::Pair pty;
  textwin::host::Session session(TerminalDeviceOn(pty.slave(), false));
  const long long before = ProcessCpuMicroseconds();
  const textwin::pc::KeyWait wait = session.WaitKey(milliseconds(1000));
  const long long cpu_us = ProcessCpuMicroseconds() - before;
  EXPECT_TRUE(wait == textwin::pc::kNoKeyInTime);
  // A wait that polled in a loop would spend most of the second; one that sleeps in the
  // kernel spends next to nothing. The bound is generous on purpose.
  RecordProperty("cpu_us_during_1s_wait", static_cast<int>(cpu_us));
  std::printf("CPU during a 1-second timed wait: %.3f ms\n", static_cast<double>(cpu_us) / 1000);
  EXPECT_LT(cpu_us, 10'000) << "CPU time of a 1-second wait, in microseconds";
  EXPECT_TRUE(session.WaitKey(milliseconds(0)) == textwin::pc::kNoKeyInTime) << "a look finds none";
  EXPECT_TRUE(session.WaitKey(milliseconds(-5)) == textwin::pc::kNoKeyInTime) << "negative: a look";
}

// The same with the mouse and bracketed paste on and the screen taken: an event wait sleeps too.
TEST(SessionWaitTest, TimedEventWaitWithTheMouseOnSpendsNoCpuMeanwhile) {
  pty::Pair pty;
  textwin::host::TerminalOptions options = host_test::TerminalOn(pty.slave(), false);
  options.modes.mouse = true;
  options.modes.paste = true;
  textwin::host::Session session(std::make_unique<textwin::host::TerminalDevice>(options));
  session.machine().WriteWord(textwin::pc::kColorSegment, 0, 0x1F41);
  session.mirror().Show();
  const long long before = ProcessCpuMicroseconds();
  const textwin::pc::Event event = session.WaitEvent(milliseconds(1000));
  const long long cpu_us = ProcessCpuMicroseconds() - before;
  EXPECT_EQ(event.kind, textwin::pc::Event::Kind::kTimeout);
  std::printf("CPU during a 1-second event wait with the mouse on: %.3f ms\n",
              static_cast<double>(cpu_us) / 1000);
  EXPECT_LT(cpu_us, 10'000) << "CPU time of a 1-second wait, in microseconds";
}

TEST(SessionWaitTest, KeyTypedDuringATimedWaitIsReturned) {
  pty::Pair pty;
  textwin::host::Session session(TerminalDeviceOn(pty.slave(), false));
  std::thread typist([&pty] {
    std::this_thread::sleep_for(milliseconds(200));
    pty.Type("\x1b[1;5D");
  });
  const textwin::pc::KeyWait wait = session.WaitKey(milliseconds(10'000));
  typist.join();
  EXPECT_TRUE(wait == textwin::pc::KeyTyped(textwin::pc::key::kCtrlLeft))
      << textwin::pc::key::KeyName(wait.key);
}

TEST(SessionWaitTest, LoneEscapeIsAKeyOnceItsDelayHasPassedAcrossWaits) {
  pty::Pair pty;
  textwin::host::Session session(TerminalDeviceOn(pty.slave(), false));
  pty.Type("\x1b");
  std::this_thread::sleep_for(milliseconds(20));  // the byte has reached the terminal
  // Read at once, the Escape may still start a sequence: not yet a key.
  EXPECT_TRUE(session.WaitKey(milliseconds(0)) == textwin::pc::kNoKeyInTime);
  EXPECT_TRUE(session.WaitKey(milliseconds(2000)) ==
              textwin::pc::KeyTyped(textwin::pc::key::kEscape));
}

TEST(SessionWaitTest, PollSeesKeysTypedAtTheTerminalOneAtATime) {
  pty::Pair pty;
  textwin::host::Session session(TerminalDeviceOn(pty.slave(), false));
  EXPECT_EQ(session.PollKey(), std::nullopt);
  pty.Type("ab");
  std::optional<textwin::pc::Key> first;
  for (int tries = 0; tries < 300 && !first; ++tries) {
    first = session.PollKey();
    if (!first) {
      std::this_thread::sleep_for(milliseconds(10));
    }
  }
  EXPECT_EQ(first, textwin::pc::CharKey('a'));
  EXPECT_EQ(session.PollKey(), textwin::pc::CharKey('b'))
      << "the rest waits with the host, in order";
  EXPECT_EQ(session.PollKey(), std::nullopt);
}

// One session at a time: a second while the first is alive is refused, and the first goes on
// as before (its screen untouched, its waits working); once it has ended another may start.
TEST(SessionStartTest, ASecondSessionWhileOneIsAliveIsRefused) {
  pty::Pair pty;
  pty::Pair other;
  {
    textwin::host::Session first(TerminalDeviceOn(pty.slave(), false));
    first.machine().WriteWord(textwin::pc::kColorSegment, 0, 0x1F41);
    first.mirror().Show();
    pty.Read();
    EXPECT_THROW(textwin::host::Session(TerminalDeviceOn(other.slave(), false)), std::logic_error);
    EXPECT_THROW(textwin::host::Session(textwin::host::Settings{}), std::logic_error);
    EXPECT_THROW(textwin::host::Session(3), std::logic_error);
    EXPECT_EQ(first.machine().PageCell(0), 0x1F41) << "the first session's screen stays";
    EXPECT_EQ(pty.Read(), "") << "nothing reaches the first session's terminal";
    EXPECT_EQ(other.Read(), "") << "nor the second's";
    first.machine().WriteWord(textwin::pc::kColorSegment, 2, 0x1F42);
    EXPECT_TRUE(first.WaitKey(milliseconds(0)) == textwin::pc::kNoKeyInTime);
    EXPECT_NE(pty.Read().find('B'), std::string::npos) << "the first session still shows";
  }
  textwin::host::Session next(TerminalDeviceOn(other.slave(), false));
  EXPECT_EQ(next.machine().PageCell(0), 0x0720) << "a session after the first starts afresh";
}

// Modes 2, 3 and 7 start; any other is refused with a message naming it, before the machine
// or the terminal is touched.
TEST(SessionStartTest, OnlyTheTextModesStart) {
  for (const int mode : {2, 3, 7}) {
    SCOPED_TRACE(mode);
    pty::Pair pty;
    textwin::host::Session session(TerminalDeviceOn(pty.slave(), false), mode);
    EXPECT_EQ(session.machine().VideoMode(), mode);
  }
  for (const int mode : {-1, 0, 1, 4, 5, 6, 8, 19, 259}) {
    SCOPED_TRACE(mode);
    pty::Pair pty;
    const termios before = pty.Modes();
    textwin::pc::TheMachine().PowerOn(3);
    textwin::pc::TheMachine().WriteWord(textwin::pc::kColorSegment, 0,
                                        0x1F41);  // a power-on would clear it
    try {
      textwin::host::Session refused(TerminalDeviceOn(pty.slave(), false), mode);
      ADD_FAILURE() << "started";
    } catch (const std::invalid_argument& refusal) {
      EXPECT_NE(std::string(refusal.what()).find("video mode " + std::to_string(mode) + " "),
                std::string::npos)
          << refusal.what();
    }
    EXPECT_EQ(textwin::pc::TheMachine().PageCell(0), 0x1F41) << "the machine as it was";
    EXPECT_EQ(pty.Read(), "") << "nothing sent to the terminal";
    EXPECT_TRUE(pty::SameModes(pty.Modes(), before));
  }
}

}  // namespace
