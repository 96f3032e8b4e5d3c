#include "textwin/pc/machine.h"
#include "textwin/window/window.h"

namespace textwin {
namespace {

constexpr int kClickMode = 1;
constexpr int kBellMode = 2;
constexpr int kSweepMode = 3;

constexpr int kSweepSteps = 15;
constexpr int kSweepStepHz = 250;
// A tenth of a clock tick (the clock ticks 18.2 times a second), in microseconds.
constexpr int kSweepToneUs = 5494;

constexpr uint8_t kSpeakerBits = 0x03;  // bit 0 gates the timer's tone, bit 1 drives the cone
constexpr int kClickToggles = 25;

// Sweeps 0, 250, ..., 3500 Hz, upwards or downwards; the 0 Hz step is a pause.
void PlaySweep(bool rising) {
  pc::Machine& machine = pc::TheMachine();
  for (int step = 0; step < kSweepSteps; ++step) {
    const int index = rising ? step : kSweepSteps - 1 - step;
    machine.PlayTone(index * kSweepStepHz, kSweepToneUs);
  }
}

void PlayEffect(bool opening) {
  switch (Library().SoundMode) {
    case kClickMode:
      SpeakerClick();
      break;
    case kBellMode:
      pc::TheMachine().ConsoleWrite("\a");
      break;
    case kSweepMode:
      PlaySweep(opening);
      break;
    default:
      break;
  }
}

// Rewrites port 0x61 with its speaker bits changed and every other bit as read.
void SetSpeakerBits(bool invert) {
  pc::Machine& machine = pc::TheMachine();
  const uint8_t value = machine.In(pc::kSpeakerPort);
  machine.Out(pc::kSpeakerPort,
              static_cast<uint8_t>(invert ? value ^ kSpeakerBits : value & ~kSpeakerBits));
}

}  // namespace

void PlayOpenSound() {
  PlayEffect(true);
}

void PlayCloseSound() {
  PlayEffect(false);
}

void SpeakerClick() {
  SetSpeakerBits(false);
  for (int i = 0; i < kClickToggles; ++i) {
    SetSpeakerBits(true);
  }
  SetSpeakerBits(false);
}

}  // namespace textwin
