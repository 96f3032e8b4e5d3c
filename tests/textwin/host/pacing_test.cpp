// The pace of sound and animation on a device: the speaker port's clicks (from the machine,
// through the mirror) and tones reach the speaker of a device that has one (a Linux virtual
// console) and no other, and animation frames wait their pause, through a fake device that
// records what it is asked to sound and how long to sleep, and never sleeps.
#include "textwin/host/pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "textwin/host/mirror.h"
#include "textwin/pc/machine.h"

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

// Through the mirror: the program's writes to the speaker port reach the device's speaker.
TEST(Pacing, TheMachinesSpeakerPortReachesTheSpeakerThroughTheMirror) {
  auto owned = std::make_unique<SoundDevice>(true);
  const SoundDevice& console = *owned;
  textwin::pc::TheMachine().PowerOn(3);
  Mirror mirror(std::move(owned), TextOutput{});
  textwin::pc::TheMachine().Out(textwin::pc::kSpeakerPort, 0x4F);
  textwin::pc::TheMachine().Out(textwin::pc::kSpeakerPort, 0x4D);
  EXPECT_EQ(console.calls(), (std::vector<std::string>{"speaker 2000", "speaker 0"}));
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

// An animation frame waits one frame's pause: each pause sleeps until kFramePauseMs after the
// moment it was asked for (the device here never sleeps, so every frame comes after a gap and
// starts its pause afresh), never less.
TEST(Pacing, EachAnimationFrameWaitsOneFramesPause) {
  SoundDevice device(false);
  Pacing pacing(device);
  constexpr auto kPause = std::chrono::milliseconds(kFramePauseMs);
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame + 1));
    const Clock::time_point before = Clock::now();
    pacing.FramePause();
    const Clock::time_point after = Clock::now();
    ASSERT_EQ(device.sleeps().size(), static_cast<size_t>(frame + 1));
    EXPECT_GE(device.sleeps().back(), before + kPause);
    EXPECT_LE(device.sleeps().back(), after + kPause);
  }
  EXPECT_TRUE(std::all_of(device.calls().begin(), device.calls().end(),
                          [](const std::string& call) { return call == "sleep"; }));
}

}  // namespace
}  // namespace textwin::host
