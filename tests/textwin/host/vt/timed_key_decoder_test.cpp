// The key decoder on the clock, on made-up times (no clock is read): bytes read together
// arrived together, whatever the Escape delay; a reader's wait wakes when a pending Escape's
// delay or a paste's silence runs out, and what was due is finished then.
#include "textwin/host/vt/timed_key_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "textwin/pc/keys.h"

namespace textwin::host {
namespace {

using std::chrono::milliseconds;

// A moment ms after a made-up start.
Clock::time_point At(int ms) {
  return Clock::time_point{} + std::chrono::hours(1) + milliseconds(ms);
}

// With ESCDELAY=0 a sequence still comes whole when its bytes were read together: only the
// first of them waited.
TEST(TimedKeyDecoder, BytesReadTogetherArriveTogether) {
  struct Case {
    const char* bytes;
    textwin::pc::Event event;
  };
  const Case cases[] = {
      {"\x1b[A", textwin::pc::KeyEvent(textwin::pc::key::kUp)},
      {"\x1bOP", textwin::pc::KeyEvent(textwin::pc::key::kF1)},
      {"\x1b[1;2B", textwin::pc::KeyEvent(textwin::pc::key::kDown, textwin::pc::key::kShift)},
      {"\x1bx", textwin::pc::KeyEvent(textwin::pc::key::Alt('x'), textwin::pc::key::kAlt)},
      {"\x1b[200~a\x1b[201~", textwin::pc::PasteEvent("a")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    TimedKeyDecoder decoder(0);
    std::vector<textwin::pc::Event> events;
    decoder.Feed("q", At(0), events);
    decoder.Feed(c.bytes, At(100), events);
    EXPECT_EQ(events, (std::vector<textwin::pc::Event>{
                          textwin::pc::KeyEvent(textwin::pc::CharKey('q')), c.event}));
  }
  // Read apart, the Escape's delay of 0 is over when the next byte comes.
  TimedKeyDecoder decoder(0);
  std::vector<textwin::pc::Event> events;
  decoder.Feed("\x1b", At(0), events);
  decoder.Feed("[A", At(1), events);
  ASSERT_EQ(events.size(), 3U);
  EXPECT_EQ(events.front(), textwin::pc::KeyEvent(textwin::pc::key::kEscape));
  EXPECT_EQ(events.back(), textwin::pc::KeyEvent(textwin::pc::CharKey('A')));
}

TEST(TimedKeyDecoder, AWaitWakesForAPendingEscapeAndFinishesIt) {
  TimedKeyDecoder decoder(25);
  std::vector<textwin::pc::Event> events;
  EXPECT_EQ(decoder.WakeTime(std::nullopt), std::nullopt) << "nothing pending";
  EXPECT_EQ(decoder.WakeTime(At(5)), At(5));
  decoder.Feed("\x1b", At(0), events);
  EXPECT_EQ(decoder.WakeTime(std::nullopt), At(25));
  EXPECT_EQ(decoder.WakeTime(At(10)), At(10)) << "the deadline comes first";
  EXPECT_FALSE(decoder.FinishIfDue(At(24), events));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(decoder.FinishIfDue(At(25), events));
  EXPECT_EQ(events,
            (std::vector<textwin::pc::Event>{textwin::pc::KeyEvent(textwin::pc::key::kEscape)}));
}

// A paste whose end mark never comes: the wait wakes a second after its last byte and the
// paste is delivered; the keys after it are keys. Bytes that keep coming keep it going.
TEST(TimedKeyDecoder, APasteSilentForASecondEndsThere) {
  TimedKeyDecoder decoder(25);
  std::vector<textwin::pc::Event> events;
  decoder.Feed("\x1b[200~ab", At(0), events);
  decoder.Feed("c\x1b", At(900), events);
  EXPECT_EQ(decoder.WakeTime(std::nullopt), At(900 + kPasteSilenceMs));
  EXPECT_EQ(decoder.WakeTime(At(1000)), At(1000));
  EXPECT_FALSE(decoder.FinishIfDue(At(1000), events)) << "the Escape delay ends no paste";
  EXPECT_FALSE(decoder.FinishIfDue(At(899 + kPasteSilenceMs), events));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(decoder.FinishIfDue(At(900 + kPasteSilenceMs), events));
  EXPECT_EQ(events, (std::vector<textwin::pc::Event>{textwin::pc::PasteEvent("abc\x1b")}));
  EXPECT_EQ(decoder.WakeTime(std::nullopt), std::nullopt);
  decoder.Feed("\r", At(5000), events);
  EXPECT_EQ(events.back(), textwin::pc::KeyEvent(textwin::pc::key::kEnter));

  // A byte that comes after the silence, before any wait woke for it, ends the paste first.
  TimedKeyDecoder late(25);
  std::vector<textwin::pc::Event> late_events;
  late.Feed("\x1b[200~xy", At(0), late_events);
  late.Feed("z", At(kPasteSilenceMs), late_events);
  EXPECT_EQ(late_events,
            (std::vector<textwin::pc::Event>{textwin::pc::PasteEvent("xy"),
                                             textwin::pc::KeyEvent(textwin::pc::CharKey('z'))}));
}

}  // namespace
}  // namespace textwin::host
