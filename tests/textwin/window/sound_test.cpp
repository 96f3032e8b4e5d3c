/*
 * Checks the sounds that opening and closing a window make, by reading back what a recording host
 * logged. SoundMode selects the sound: a tone sweep, speaker port clicks, a bell or silence. The
 * loops over opening and closing depend on their order, because the closing pass removes the
 * window that the opening pass left. The host's log is cleared before each action, so its records
 * belong to that action alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/window/window.h"

namespace {

using textwin::pc::HostEvent;
using textwin::pc::HostRecord;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    textwin::pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
  }

  static void OpenSmallWindow() {
    int16_t frame = 1;
    textwin::WinOpen(5, 5, 4, 12, 0x1F, frame, 1, 0);
  }

  // Keeps the records in logged order, so callers can compare whole sequences and not just counts.
  std::vector<HostRecord> Events(HostEvent event) const {
    std::vector<HostRecord> found;
    for (const HostRecord& r : host_.records()) {
      if (r.event == event) {
        found.push_back(r);
      }
    }
    return found;
  }

  textwin::pc::RecordingHost host_;
};

// Rising gives 0, 250, up to 3500 Hz; falling gives the same 15 values from 3500 down to 0.
std::vector<int> SweepHz(bool rising) {
  std::vector<int> hz;
  hz.reserve(15);
  for (int i = 0; i < 15; ++i) {
    hz.push_back(250 * (rising ? i : 14 - i));
  }
  return hz;
}

TEST_F(SoundTest, SweepsRiseOnOpenAndFallOnClose) {
  textwin::Library().SoundMode = 3;
  for (const bool opening : {true, false}) {
    SCOPED_TRACE(opening ? "open" : "close");
    host_.Clear();
    const uint64_t stores_before = textwin::pc::TheMachine().video_stores();
    if (opening) {
      OpenSmallWindow();
    } else {
      textwin::WinRemove();
    }
    std::vector<int> hz;
    for (const HostRecord& tone : Events(HostEvent::kTone)) {
      hz.push_back(tone.value);
      EXPECT_EQ(tone.duration_us, 5494);
      // The opening sweep plays before the window is drawn, the closing one after the
      // screen beneath it is back.
      if (opening) {
        EXPECT_EQ(tone.video_stores, stores_before);
      } else {
        EXPECT_GT(tone.video_stores, stores_before);
      }
    }
    EXPECT_EQ(hz, SweepHz(opening));
    // With every opening tone logged at the starting store count, a higher count here shows that
    // the drawing came after the sweep.
    EXPECT_GT(textwin::pc::TheMachine().video_stores(), stores_before);
  }
}

TEST_F(SoundTest, EachModeMakesItsOwnSoundOnly) {
  struct ModeCase {
    int mode;
    int tones, port_writes, bells;
  };
  // Mode 1's 27 port writes are the full sequence of one click. Values outside 1 to 3, negative
  // ones and the 16-bit limits included, must stay silent.
  const ModeCase cases[] = {
      {0, 0, 0, 0}, {1, 0, 27, 0}, {2, 0, 0, 1},     {3, 15, 0, 0},
      {4, 0, 0, 0}, {-1, 0, 0, 0}, {32767, 0, 0, 0}, {-32768, 0, 0, 0},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "SoundMode " << c.mode);
    textwin::pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
    textwin::Library().SoundMode = static_cast<int16_t>(c.mode);
    for (const bool opening : {true, false}) {
      SCOPED_TRACE(opening ? "open" : "close");
      host_.Clear();
      if (opening) {
        OpenSmallWindow();
      } else {
        textwin::WinRemove();
      }
      EXPECT_EQ(host_.Count(HostEvent::kTone), c.tones);
      EXPECT_EQ(host_.Count(HostEvent::kSpeakerPort), c.port_writes);
      EXPECT_EQ(host_.Count(HostEvent::kBell), c.bells);
      EXPECT_EQ(host_.ConsoleText(), c.bells == 1 ? "\a" : "");
    }
  }
}

TEST_F(SoundTest, ClickTogglesOnlyTheSpeakerBits) {
  for (const int start : {0x00, 0x30, 0xB2, 0xFF, 0x4D}) {
    SCOPED_TRACE(testing::Message() << "port 0x61 held " << start);
    textwin::pc::TheMachine().Out(textwin::pc::kSpeakerPort, static_cast<uint8_t>(start));
    host_.Clear();
    textwin::SpeakerClick();
    // A start of 0xB2 gives 0xB0 here, and the writes then alternate between 0xB3 and 0xB0.
    const int cleared = start & ~0x03;
    std::vector<int> expected{cleared};
    // Even passes set both bits, so the 25 writes begin and end with them set, and one more write
    // is needed to clear them.
    for (int i = 0; i < 25; ++i) {
      expected.push_back(i % 2 == 0 ? cleared | 0x03 : cleared);
    }
    expected.push_back(cleared);
    std::vector<int> written;
    for (const HostRecord& r : Events(HostEvent::kSpeakerPort)) {
      written.push_back(r.value);
    }
    EXPECT_EQ(written, expected);
    // The low two bits end clear even when the port held them set at the start, as with 0xFF.
    EXPECT_EQ(textwin::pc::TheMachine().In(textwin::pc::kSpeakerPort), cleared);
  }
}

}  // namespace
