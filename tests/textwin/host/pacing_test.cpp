// The pace of sound on a device: the speaker port's clicks and tones reach the speaker of a
// device that has one (a Linux virtual console) and no other, through a fake device that
// records what it is asked to sound and how long to sleep, and never sleeps.
#include "textwin/host/pacing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace textwin::host {
namespace {

using std::chrono::microseconds;

// A device with or without a speaker that records its speaker settings ("speaker 2000",
// "speaker 0") and sleeps ("sleep"), with the times it was told to sleep until.
class SoundDevice final : public Device {
 public:
  explicit SoundDevice(bool speaker) : speaker_(speaker) {}

  const std::vector<std::string>& calls() const { return calls_; }
  const std::vector<Clock::time_point>& sleeps() const { return sleeps_; }

  bool has_speaker() const override { return speaker_; }
  void SetSpeaker(int frequency_hz) override {
    calls_.push_back("speaker " + std::to_string(frequency_hz));
  }
  void SleepUntil(Clock::time_point until) override {
    calls_.push_back("sleep");
    sleeps_.push_back(until);
  }

  bool present() const override { return true; }
  bool taken() const override { return true; }
  void FollowChanges() override {}
  void Take(const Page& /*page*/) override {}
  void Invalidate() override {}
  void Paint(const Page& /*page*/) override {}
  void GiveBack(const Page& /*page*/, bool /*paint*/,
                std::optional<textwin::pc::Position> /*cursor*/) override {}
  void BeginKeyWait() override {}
  void EndKeyWait() override {}
  Wake ReadEvents(std::vector<textwin::pc::Event>& /*events*/, Deadline /*deadline*/) override {
    return Wake::kEnded;
  }
  bool input_ended() const override { return true; }
  textwin::pc::DisplaySize size() const override { return {}; }
  bool reports_mouse() const override { return false; }
  void FlushInput() override {}
  void Bell() override {}
  void HandOver() override {}
  void ResumeAfterHandOver() override {}
  [[noreturn]] void EndProcess(int /*status*/) override { std::abort(); }

 private:
  bool speaker_;
  std::vector<std::string> calls_;
  std::vector<Clock::time_point> sleeps_;
};

// Port 0x61's bit 1 drives the cone: each time a write turns it on the speaker sounds, each
// time one turns it off it falls silent; writes that leave the bit as it was (whatever else
// they change) are no click. The same writes make no sound where the device has no speaker.
TEST(Pacing, SpeakerPortWritesClickOnADeviceWithASpeaker) {
  struct Case {
    const char* what;
    std::vector<uint8_t> writes;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"on, then off", {0x02, 0x00}, {"speaker 2000", "speaker 0"}},
      {"the other bits kept as read", {0x4F, 0x4D}, {"speaker 2000", "speaker 0"}},
      {"bit 0 alone is no click", {0x01, 0x00, 0x01}, {}},
      {"the bit left on", {0x02, 0x03, 0x02}, {"speaker 2000"}},
      {"the bit left off", {0x00, 0x01, 0xFD}, {}},
      {"clicks in a row",
       {0x03, 0x01, 0x03, 0x01},
       {"speaker 2000", "speaker 0", "speaker 2000", "speaker 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundDevice console(true);
    SoundDevice other(false);
    Pacing console_pacing(console);
    Pacing other_pacing(other);
    for (const uint8_t value : c.writes) {
      console_pacing.SpeakerPort(value);
      other_pacing.SpeakerPort(value);
    }
    EXPECT_EQ(console.calls(), c.calls);
    EXPECT_TRUE(other.calls().empty()) << "a speaker sounded on a device without one";
  }
}

// A tone keeps its duration everywhere (a sleep until its end), sounding only where there is a
// speaker; silence (0 Hz) only sleeps; no duration does nothing at all.
TEST(Pacing, TonesSoundForTheirDurationOnlyWhereThereIsASpeaker) {
  struct Case {
    const char* what;
    bool speaker;
    int frequency_hz;
    int duration_us;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"a tone on a speaker", true, 440, 20'000, {"speaker 440", "sleep", "speaker 0"}},
      {"a tone without a speaker", false, 440, 20'000, {"sleep"}},
      {"silence on a speaker", true, 0, 20'000, {"sleep"}},
      {"no duration", true, 440, 0, {}},
      {"a negative duration", true, 440, -5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundDevice device(c.speaker);
    Pacing pacing(device);
    const Clock::time_point before = Clock::now();
    pacing.Tone(c.frequency_hz, c.duration_us);
    const Clock::time_point after = Clock::now();
    EXPECT_EQ(device.calls(), c.calls);
    for (const Clock::time_point until : device.sleeps()) {
      EXPECT_GE(until, before + microseconds(c.duration_us));
      EXPECT_LE(until, after + microseconds(c.duration_us));
    }
  }
}

}  // namespace
}  // namespace textwin::host
